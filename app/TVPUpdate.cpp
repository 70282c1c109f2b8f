// The update check: the two update-pointer documents and the item that announces a newer
// build.
#include "app/ProgramInfo.h"
#include "app/TVP.h"
#include "app/UpdateCheck.h"
#include "app/UpdatePointer.h"

#include <QAction>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

// Must run before StartUpdateCheck and UpdateAvailableClick, which use the fetcher and the
// callables set here.
void TVP::SetUpUpdateCheck()
{
    updateCheck_ = new UpdateCheck(this);
    connect(updateCheck_, &UpdateCheck::Loaded, this, &TVP::XMLDocUpdateAsyncLoad);
    connect(UpdateAvailable, &QAction::triggered, this, &TVP::UpdateAvailableClick);
    ConfirmUpdate = [this](const QString& question) {
        return QMessageBox::question(this, QStringLiteral("Lumarix"), question,
                   QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };
    OpenWebPage = [](const QUrl& page) { QDesktopServices::openUrl(page); };
}

void TVP::StartUpdateCheck()
{
    // 1 while the first address is tried, 0 once the check has fallen back to the second.
    UpdateStage = 1;
    UpdateCheckDone = false;
    // A short list does no harm: a missing address becomes an empty URL, which Fetch reports as a
    // failed load.
    updateCheck_->Fetch(QUrl(UpdatePointerUrls().value(0)));
}

// Serves both loads. A failed or unreadable first document starts the second fetch and returns
// with the check still open; a second failure ends it with nothing applied.
void TVP::XMLDocUpdateAsyncLoad(bool ok, const QByteArray& document)
{
    const auto items = ok ? ReadUpdatePointer(document, UpdateStage == 0) : std::nullopt;
    if (!items) {
        if (UpdateStage == 1) {
            UpdateStage = 0;
            updateCheck_->Fetch(QUrl(UpdatePointerUrls().value(1)));
            return;
        }
    } else {
        for (const UpdateItem& item : *items)
            if (!CheckUpdateItem(item))
                break; // a broken build number ends this document
    }
    UpdateCheckDone = true;
    Q_EMIT UpdateCheckFinished();
}

// Returns false only for a build that is not a number; items applied before it keep their effect.
bool TVP::CheckUpdateItem(const UpdateItem& item)
{
    if (item.name == QLatin1String("build")) {
        bool isNumber = false;
        const int build = item.text.trimmed().toInt(&isNumber);
        if (!isNumber)
            return false;
        // An equal build is not news: against a BuildNumber of 50, 50 changes nothing and 51 shows
        // the action.
        if (build > BuildNumber)
            UpdateAvailable->setVisible(true);
    } else if (item.name == QLatin1String("short_message")) {
        UpdateAvailable->setText(item.text);
    } else if (item.name == QLatin1String("website_url")) {
        UpdateWebsiteUrl = item.text;
    } else if (item.name == QLatin1String("message")) {
        UpdateMessage = item.text;
    }
    return true;
}

void TVP::UpdateAvailableClick()
{
    if (!ConfirmUpdate(UpdateMessage))
        return;
    // The address comes from the network: only a web page is ever opened, never a program
    // or a local file.
    const QUrl address(UpdateWebsiteUrl.trimmed());
    // An address that fails the test is dropped without a message.
    if (IsWebAddress(address))
        OpenWebPage(address);
}
