/*
 * Picks how pixels reach the server by three tests in order: the connection's socket family, the
 * MIT-SHM version, then a trial attach of one page. The first failure settles on requests, so a
 * TCP connection pays for no round trip here, and a descriptor is sent only to a server whose
 * version takes it.
 */
#include "harbor/display/xcb/XcbTransport.h"

#include <sys/socket.h>
#include <unistd.h>
#include <xcb/shm.h>

#include <cstdlib>
#include <memory>

#include "harbor/display/common/SharedMemory.h"

namespace harbor {

namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

bool ReachedLocally(xcb_connection_t* connection) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  return getsockname(xcb_get_file_descriptor(connection), reinterpret_cast<sockaddr*>(&address),
                     &length) == 0 &&
         address.ss_family == AF_UNIX;
}

// Memory passed as a descriptor came with MIT-SHM 1.2.
bool TakesDescriptors(xcb_connection_t* connection) {
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
  if (!shm || !shm->present) return false;
  Reply<xcb_shm_query_version_reply_t> version(
      xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr),
      &std::free);
  // 1.2 and 2.0 pass, 1.1 does not; a failed query leaves version null and counts as no.
  return version && (version->major_version > 1 ||
                     (version->major_version == 1 && version->minor_version >= 2));
}

bool TakesOurMemory(xcb_connection_t* connection) {
  const SharedMemory probe{std::size_t(getpagesize())};
  const xcb_shm_seg_t segment = xcb_generate_id(connection);
  // The check waits for the server's answer, null meaning success. xcb closes the descriptor it
  // sends, so it gets a duplicate and probe keeps its own.
  Reply<xcb_generic_error_t> refused(
      xcb_request_check(connection, xcb_shm_attach_fd_checked(
                                        connection, segment, dup(probe.Descriptor()), 1)),
      &std::free);
  if (refused) return false;
  xcb_shm_detach(connection, segment);
  return true;
}

}  // namespace

PixelTransport ChooseTransport(XcbConnection& connection) {
  xcb_connection_t* c = connection.Get();
  return ReachedLocally(c) && TakesDescriptors(c) && TakesOurMemory(c)
             ? PixelTransport::SharedMemory
             : PixelTransport::Requests;
}

}  // namespace harbor
