#pragma once

// The store's remaining message credit ("smsPoint"); 0 when it cannot be read.
// Every tenth call logs the request and the reply, the others only their number.
int NUV_남은문자();

// The call count, for tests (0 at start).
int MessageCreditCalls();
void ResetMessageCreditCalls();
