#include "charts/Kinds.h"
// The second takes the number after the first.
enum { PowerFactor = 50, CosPhi };
bool followingEnumerator() { return holdsKind(CosPhi); }
