#include "shell/login_loads.h"

#include "catalogue/category_io.h"
#include "catalogue/menu_loader.h"
#include "common/log.h"
#include "points/coupons.h"
#include "printing/printer_settings.h"
#include "shell/program_end.h"

LoginLoads DefaultLoginLoads() {
    LoginLoads loads;
    loads.Load_쿠폰 = [] { return Load_쿠폰(); };
    loads.Read_대분류_전체 = [] { return Read_대분류_전체(); };
    loads.Read_메뉴 = [](const QString& category) { return Read_메뉴(category); };
    loads.Load_프린터설정 = [] { return Load_프린터설정(); };
    return loads;
}

LoginLoads g_LoginLoads = DefaultLoginLoads();

namespace {
template <typename Fn, typename... Args>
void runSlot(const Fn& slot, const char* name, Args&&... args) {
    if (slot) slot(std::forward<Args>(args)...);
    else WriteLog(QStringLiteral("  [LoginLoads] ") + QString::fromUtf8(name) + QStringLiteral(" 없음"));
}
}  // namespace

bool RunLoginLoads() {
    // The pollers accept orders from the login on, so what the slips need (the menus route
    // the lines, the printer settings let the spool run) is loaded before anything that can
    // hold a box open: the update check's box may stay until someone comes to the counter.
    runSlot(g_LoginLoads.Load_쿠폰, "Load_쿠폰");
    runSlot(g_LoginLoads.Read_대분류_전체, "Read_대분류_전체");
    runSlot(g_LoginLoads.Read_메뉴, "Read_메뉴", QStringLiteral("전체"));
    runSlot(g_LoginLoads.Load_프린터설정, "Load_프린터설정");
    runSlot(g_LoginLoads.NUV_자동_업그레이드, "NUV_자동_업그레이드");
    return !ProgramEnding();
}
