#pragma once

#include "harbor/display/xcb/XcbConnection.h"
#include "harbor/display/xcb/XcbImage.h"

namespace harbor {

// How the windows' pixels go to this server. Memory is shared only with a
// server on this machine, reached through a local socket: over TCP (ssh's
// forwarding, a display named by host) a server may still list MIT-SHM
// but can map nothing of ours. And only once the server has taken a
// piece of memory from us at the start: a server in a container of its
// own, or one refusing shared memory to clients it does not trust, says
// so then, not at every present.
PixelTransport ChooseTransport(XcbConnection& connection);

}  // namespace harbor
