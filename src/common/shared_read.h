#pragma once
#include "common/server_request.h"

#include <QString>

// A read that two roads may ask for at the same moment (an order's own reply, by a board's list
// load and by the poll of the same list): while one such request is on its way, the same request
// (path, body, store session) from another thread waits for it and takes its reply, so the server
// is asked once. Nothing is sent again: a request that may have reached the server is only
// answered once, and a waiter whose work is stopped (a quit, a logout) ends as a request that
// reached no server. Reads only; a write never goes through here.
ServerReply SharedServerRead(const QString& routine, const QString& path, const RequestBody& body, const QString& channel);
// How many threads wait for another's read now (for a watcher of the roads).
int SharedReadsWaiting();
