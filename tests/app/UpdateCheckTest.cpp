// The update check against update-pointer documents served on loopback.
#include "AppTestSupport.h"

#include "app/TVP.h"
#include "app/UpdateCheck.h"

#include <QAction>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <map>

namespace {

// Answers GET requests with fixed documents; an unknown path gets 404.
class LocalHttpServer : public QObject {
public:
    // No port is given, so the system picks a free one and Url asks for it afterwards. One signal
    // may stand for several waiting connections, hence the inner loop.
    LocalHttpServer()
    {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
        });
    }

    QString Url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }

    // Keyed by the path with its leading slash, as it stands in the request line.
    std::map<QByteArray, QByteArray> Documents;

private:
    // A request may arrive in pieces, so they are gathered until the blank line that ends the
    // headers. The buffer is shared by all connections, which works as long as requests come one
    // after another.
    void Answer(QTcpSocket* socket)
    {
        request_ += socket->readAll();
        if (!request_.contains("\r\n\r\n"))
            return;
        // From "GET /pointer.xml HTTP/1.1" the second word is taken; a line without one gives an
        // empty path and so a 404.
        const QByteArray path = request_.split(' ').value(1);
        request_.clear();
        const auto found = Documents.find(path);
        const QByteArray body = found == Documents.end() ? QByteArray("missing") : found->second;
        const QByteArray status = found == Documents.end() ? "404 Not Found" : "200 OK";
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/xml\r\nContent-Length: " +
            QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Qt sends what is still waiting to be written before it closes the connection.
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer server_;
    QByteArray request_;
};

class UpdateCheckTest : public MainWindowTest {
protected:
    // Runs the check with `first` at the address tried first and `second` at the other;
    // an empty document is a missing one.
    void Check(const QByteArray& first, const QByteArray& second)
    {
        // An empty document adds nothing but also removes nothing: one served by an earlier Check
        // in the same test stays. A missing first document must therefore be tried before a
        // present one.
        if (!first.isEmpty())
            http_.Documents["/pointer2.xml"] = first;
        if (!second.isEmpty())
            http_.Documents["/pointer.xml"] = second;
        // Both addresses in the order they are tried, parted by a space. They are set before the
        // window is made, since the check starts with it.
        qputenv("LUMARIX_UPDATE_POINTERS",
            (http_.Url("/pointer2.xml") + " " + http_.Url("/pointer.xml")).toUtf8());
        window_ = std::make_unique<TVP>();
        ASSERT_TRUE(WaitUntil([&] { return window_->UpdateCheckDone; }));
    }

    bool Announced() const { return window_->UpdateAvailable->isVisible(); }

    LocalHttpServer http_;
    std::unique_ptr<TVP> window_;
};

TEST_F(UpdateCheckTest, NewerBuildShowsTheItemWithItsMessage)
{
    // 4601 is just above 4600, the build for which nothing is announced.
    Check("<pointer><classic><build>4601</build><short_message>New version</short_message>"
          "<website_url>https://example.org/get</website_url><message>Get it?</message>"
          "</classic></pointer>",
        {});
    EXPECT_TRUE(Announced());
    EXPECT_EQ(window_->UpdateAvailable->text(), "New version");
    EXPECT_EQ(window_->UpdateWebsiteUrl, "https://example.org/get");
    EXPECT_EQ(window_->UpdateMessage, "Get it?");
}

TEST_F(UpdateCheckTest, ConfirmedItemOpensOnlyAWebPage)
{
    Check(
        "<pointer><classic><build>4601</build><message>Get it?</message></classic></pointer>", {});
    struct Case {
        const char* address;
        bool confirmed;
        const char* opened;
    };
    // The last two rows are confirmed and still open nothing, because the address is not a web
    // address. The second row shows that a refusal is respected even for a good one.
    const Case cases[] = {
        { "https://example.org/get", true, "https://example.org/get" },
        { "https://example.org/get", false, "" },
        { "file:///usr/bin/xterm", true, "" },
        { "/usr/bin/xterm", true, "" },
    };
    for (const Case& c : cases) {
        QString asked;
        QString opened;
        window_->ConfirmUpdate = [&](const QString& question) {
            asked = question;
            return c.confirmed;
        };
        window_->OpenWebPage = [&](const QUrl& page) { opened = page.toString(); };
        window_->UpdateWebsiteUrl = c.address;
        window_->UpdateAvailable->trigger();
        // The question is put in every case, whatever the address.
        EXPECT_EQ(asked, "Get it?");
        EXPECT_EQ(opened, c.opened) << c.address << " " << c.confirmed;
    }
}

TEST_F(UpdateCheckTest, SameBuildShowsNothing)
{
    Check("<pointer><classic><build>4600</build></classic></pointer>", {});
    EXPECT_FALSE(Announced());
}

TEST_F(UpdateCheckTest, ItemsOutsideClassicCountOnlyInTheSecondDocument)
{
    Check("<pointer><build>5000</build></pointer>", {});
    EXPECT_FALSE(Announced());
    // The stage is still 1 when the first document settles the check, and 0 once the second has
    // been turned to.
    EXPECT_EQ(window_->UpdateStage, 1);
}

TEST_F(UpdateCheckTest, SecondDocumentIsReadWhenTheFirstIsMissingOrNotXml)
{
    // A missing document and one cut off before its closing tags lead to the same fallback.
    for (const QByteArray& first : { QByteArray(), QByteArray("<pointer><classic>") }) {
        Check(first, "<pointer><build>5000</build></pointer>");
        EXPECT_TRUE(Announced());
        EXPECT_EQ(window_->UpdateStage, 0);
    }
}

TEST_F(UpdateCheckTest, BuildThatIsNotANumberEndsTheDocument)
{
    // Reading stops at "47x": the message before it has been taken, while "Second" and the valid
    // build 5000 after it are not reached.
    Check("<pointer><classic><short_message>First</short_message><build>47x</build>"
          "<short_message>Second</short_message><build>5000</build></classic></pointer>",
        {});
    EXPECT_FALSE(Announced());
    EXPECT_EQ(window_->UpdateAvailable->text(), "First");
}

TEST(UpdateAddresses, OnlyWebAddressesAreOpened)
{
    struct Case {
        const char* address;
        bool web;
    };
    const Case cases[] = {
        { "http://example.org/a.xml", true },
        { "HTTPS://example.org/", true },
        { "file:///etc/passwd", false },
        { "/usr/bin/xterm", false },
        { "ftp://example.org/", false },
        { "http://", false },
        { "", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWebAddress(QUrl(QString::fromUtf8(c.address))), c.web) << c.address;
}

} // namespace
