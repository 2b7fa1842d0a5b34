#pragma once
#include <QString>

#include <functional>

// The loads that follow every successful login, in the order they run. Each slot is
// filled by the area that owns the load; an empty slot is skipped with a log line.
// Results are ignored: a login never fails for want of a load.
struct LoginLoads {
    // The update check. It may end the program (EndProgram) after starting a newer
    // version; the login then stops before the loads below.
    std::function<bool()> NUV_자동_업그레이드;
    std::function<bool()> Load_쿠폰;
    std::function<bool()> Read_대분류_전체;
    std::function<bool(const QString& category)> Read_메뉴;
    std::function<bool()> Load_프린터설정;
};

// Filled with the loads this program has; tests replace slots and restore with
// `g_LoginLoads = DefaultLoginLoads()`.
LoginLoads DefaultLoginLoads();
extern LoginLoads g_LoginLoads;

// Coupons, categories, all menu items ("전체") and the printer settings, then the update
// check. False when the program is ending (the update check ends it for a newer version).
bool RunLoginLoads();
