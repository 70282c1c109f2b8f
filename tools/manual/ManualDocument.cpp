#include "tools/manual/ManualDocument.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Text width of an A4 page inside the document's own 2 cm margins, in the 96-dpi pixels that
// picture sizes are given in.
constexpr double kPictureWidth = 600;

// Level-1 headings after the first start a page; pictures are scaled to the text width.
void shapeForPrint(QTextDocument& document, const std::map<QString, QImage>& pictures)
{
    bool first = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 1) {
            if (!first) {
                QTextBlockFormat format = block.blockFormat();
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                QTextCursor(block).setBlockFormat(format);
            }
            first = false;
        }
        std::vector<std::pair<int, int>> spans; // of the pictures: position, length
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                spans.emplace_back(it.fragment().position(), it.fragment().length());
        for (const auto& [position, length] : spans) {
            QTextCursor cursor(&document);
            cursor.setPosition(position);
            cursor.setPosition(position + length, QTextCursor::KeepAnchor);
            QTextImageFormat format = cursor.charFormat().toImageFormat();
            const QImage& image = pictures.at(format.name());
            const double width = std::min(kPictureWidth, double(image.width()));
            format.setWidth(width);
            format.setHeight(width * image.height() / image.width());
            cursor.setCharFormat(format);
        }
    }
}

} // namespace

bool WriteManualPdf(QString markdown, const std::map<QString, QImage>& pictures,
    const QString& version, QString title, const QString& pdfPath)
{
    markdown.replace(QStringLiteral("@VERSION@"), version);
    title.replace(QStringLiteral("@VERSION@"), version);
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    document.setMarkdown(markdown);
    // After the text: setting it clears the document's resources.
    static const QRegularExpression pictureLink(QStringLiteral(R"(!\[[^\]]*\]\(([^)\s]+)\))"));
    for (auto it = pictureLink.globalMatch(markdown); it.hasNext();) {
        const QString name = it.next().captured(1);
        const auto picture = pictures.find(name);
        if (picture == pictures.end() || picture->second.isNull()) {
            std::fprintf(stderr, "lumarix_manual: no picture %s\n", qPrintable(name));
            return false;
        }
        document.addResource(QTextDocument::ImageResource, QUrl(name), picture->second);
    }
    shapeForPrint(document, pictures);

    QPdfWriter writer(pdfPath);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Lumarix ") + version);
    writer.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
    document.print(&writer);
    // QPdfWriter reports no failure of its own: a file that is not there was not written.
    if (!QFileInfo(pdfPath).isFile() || QFileInfo(pdfPath).size() == 0) {
        std::fprintf(stderr, "lumarix_manual: cannot write %s\n", qPrintable(pdfPath));
        return false;
    }
    return true;
}
