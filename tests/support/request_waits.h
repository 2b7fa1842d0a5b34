#pragma once
#include "common/server_request.h"

// The request waits of tests whose fake server answers as soon as it can: the program's own for
// an ordinary request, which no busy machine outlasts. A test waits for a reply, never for the
// clock; a case that wants a wait to run out sets a short one of its own and holds the reply back
// past it (FakeServer::holdPath).
inline constexpr HttpTimeouts kPatientRequestWaits{10000, 10000, 10000, 10000};
