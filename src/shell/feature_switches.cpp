/*
 * Turns two server replies into the enabled states of the four board buttons. RequestBoardSwitches
 * fetches both replies and has ParseBoardSwitches read them into a BoardSwitches, which
 * BoardButtonStates then reduces to booleans. Parsing and reduction send no request themselves,
 * and a failed request leaves the switches it would have carried empty.
 */
#include "shell/feature_switches.h"

#include "common/server_request.h"
#include "common/tagged_reply.h"
#include "state/board_buttons.h"

BoardSwitches ParseBoardSwitches(const QString& deliveryReply, const QString& functionReply) {
    BoardSwitches s;
    ReadNamedField(deliveryReply, QStringLiteral("DeliveryYN"), s.delivery);
    // Without zzimYN the hide switch stays empty as well, so all four buttons end up enabled.
    if (NamedField(functionReply, QStringLiteral("zzimYN"))) {
        ReadNamedField(functionReply, QStringLiteral("zzimYN"), s.reservation);
        ReadNamedField(functionReply, QStringLiteral("takeoutYN"), s.takeout);
        ReadNamedField(functionReply, QStringLiteral("WaitYN"), s.waiting);
        ReadNamedField(functionReply, QStringLiteral("buttonHideYN"), s.hideUnused);
    }
    return s;
}

std::array<bool, 4> BoardButtonStates(const BoardSwitches& s) {
    const QString yes = QStringLiteral("Y");
    // With hideUnused and takeout "Y" and the others "N" or empty, the result is false, true,
    // false, false.
    return BoardButtonStates(s.hideUnused == yes,
                             {s.reservation == yes, s.takeout == yes, s.waiting == yes, s.delivery == yes});
}

BoardSwitches RequestBoardSwitches() {
    const QString channel = QStringLiteral("_WinHttp");
    const ServerReply delivery = ServerPost(QStringLiteral("Load_배달설정"),
                                            QStringLiteral("/vbPHP/deliveryorderloadkitchen.php"), RequestBody(), channel);
    const ServerReply function = ServerPost(QStringLiteral("Load_미사용기능_버튼숨기기"),
                                            QStringLiteral("/Admin/functioncheck.php"), RequestBody(), channel);
    // A failed reply counts as an empty one.
    return ParseBoardSwitches(delivery.ok() ? delivery.text : QString(), function.ok() ? function.text : QString());
}
