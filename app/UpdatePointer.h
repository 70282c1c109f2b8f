#pragma once
// Reading an update-pointer document: an XML document whose root holds a "classic" element
// with the items of this program ("build", "short_message", "website_url", "message").
#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

struct UpdateItem {
    QString name; // element name
    QString text; // its text content
};

// The item elements to apply, in document order: the children of every "classic" element,
// and, only for the fallback document, also the other children of the root. Nothing
// (std::nullopt) when the document has no root element: not XML, empty or cut short.
std::optional<std::vector<UpdateItem>> ReadUpdatePointer(
    const QByteArray& document, bool fallbackDocument);
