#pragma once
#include "common/server_request.h"

#include <QString>

// A read that two roads may ask for at the same moment (an order's own reply, by a board's list
// load and by the poll of the same list): while one such request is on its way, the same request
// (path, body, store session) from another thread waits for it and takes its reply, so the server
// is asked once. Nothing is sent again: a request that may have reached the server is only
// answered once, and a waiter whose work is stopped (a quit, a logout) ends as a request that
// reached no server. Reads only; a write never goes through here.
//
// A read of a list takes its mark (SharedReadMark) when it begins: the same request that another
// road sent after that mark, and that came back whole (status 200, not blank), is as fresh as one
// this read would send, and is taken without asking (`since`; 0: only a request on its way now).
// So a number one road loaded during the other's read costs the server one request, whichever road
// reaches it first. Those replies are kept within a bound of count and size, the oldest going first;
// an empty or failed one is never kept (it is asked again by the rule for those).
ServerReply SharedServerRead(const QString& routine, const QString& path, const RequestBody& body, const QString& channel,
                             quint64 since = 0);
quint64 SharedReadMark();
// How many threads wait for another's read now (for a watcher of the roads).
int SharedReadsWaiting();
