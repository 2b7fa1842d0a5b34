#include "analysis/analysis_loaders.h"

#include "common/log.h"

// The loaders' requests and tables come with the customer-analysis work; each leaves
// its trace meanwhile, so the start work's order is visible in the main log.
namespace {
bool traced(const char* name) {
    WriteLog(QString::fromUtf8(name));
    return true;
}
}  // namespace

bool Load_회원_전체() { return traced("Load_회원_전체"); }
bool Load_예약_전체() { return traced("Load_예약_전체"); }
bool Load_포장_전체() { return traced("Load_포장_전체"); }
bool Load_웨이팅_전체() { return traced("Load_웨이팅_전체"); }
bool Load_배달_전체() { return traced("Load_배달_전체"); }
