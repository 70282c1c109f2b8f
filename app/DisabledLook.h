#pragma once
// Tool-bar pictures that look disabled when their command is. The toolkit's own disabled look
// greys a picture, which leaves the grey and black ones (a list, a page) as they were: a
// disabled button read as enabled.
#include <QIcon>

// `icon` with disabled pictures of its own: grey and faint at each size it has.
QIcon FadedWhenDisabled(const QIcon& icon);
