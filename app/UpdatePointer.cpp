/*
 * Flattens an update-pointer document into name and text pairs in one forward pass, leaving their
 * meaning to the caller, and hands them out only once the whole document has proved well-formed.
 */
#include "app/UpdatePointer.h"

#include <QXmlStreamReader>

std::optional<std::vector<UpdateItem>> ReadUpdatePointer(
    const QByteArray& document, bool fallbackDocument)
{
    QXmlStreamReader xml(document);
    std::vector<UpdateItem> items;
    auto readItem = [&] {
        const QString name = xml.name().toString();
        items.push_back({ name, xml.readElementText(QXmlStreamReader::IncludeChildElements) });
    };

    if (!xml.readNextStartElement())
        return std::nullopt;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("classic")) {
            while (xml.readNextStartElement())
                readItem();
        } else if (fallbackDocument) {
            readItem();
        } else {
            // Skipping moves past the whole subtree, so the outer loop stays on the root's
            // children.
            xml.skipCurrentElement();
        }
    }
    // A document that is not well-formed has no root at all, as far as the check goes.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return std::nullopt;
    return items;
}
