#pragma once
#include "analysis/analysis_records.h"

#include <array>

// The member directory and the counts the statistics read, built by the start-up fill.
struct AnalysisGlobals {
    MemberDirectory g_Members;  // g_MemberTable (rows) and g_MemberPhoneIndex (phoneIndex)
    qint32 g_RegularMemberCount = 0;
    qint32 g_AssociateMemberCount = 0;
    // Distinct unregistered customers per kind: reservation, takeout, waiting list, delivery.
    std::array<qint32, 4> g_UnregisteredCount{};
    // Per kind (0 reservation … 3 delivery): its copy failed or was cut at the last fill, so
    // its statistics are not available.
    std::array<bool, 4> g_KindUnavailable{};
    qint32& g_UnregisteredCountReservation() { return g_UnregisteredCount[0]; }
    qint32& g_UnregisteredCountTakeout() { return g_UnregisteredCount[1]; }
    qint32& g_UnregisteredCountWaiting() { return g_UnregisteredCount[2]; }
    qint32& g_UnregisteredCountDelivery() { return g_UnregisteredCount[3]; }
};
extern AnalysisGlobals g_Analysis;
