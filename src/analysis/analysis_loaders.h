#pragma once

// The customer-analysis loaders that rebuild the local analysis database
// "kalVopOrder.mdb" at every start, one table each.
bool Load_회원_전체();
bool Load_예약_전체();
bool Load_포장_전체();
bool Load_웨이팅_전체();
bool Load_배달_전체();
