/*
 * Starts the program without a login window: one automatic login, the store's details from its
 * reply, the update check and coupons, and last the main window. A failed login or an update that
 * ends the program returns false before that window is fetched here.
 */
#include "shell/ui/link_start.h"

#include "common/tagged_reply.h"
#include "orders/message_credit.h"
#include "printing/print_guard.h"
#include "shell/login.h"
#include "shell/login_loads.h"
#include "shell/program_end.h"
#include "shell/ui/credit_labels.h"
#include "shell/ui/frm_main_mdi.h"
#include "shell/ui/top_button_switches.h"
#include "state/link_mode.h"
#include "state/program_state.h"

#include <QLabel>

bool LinkModeStart() {
    CreateLinkMaps();
    ReadLinkFile();

    // The https address as configured; no second try over plain http.
    const LoginReply reply = PostLogin(g_Shell.g_LoginID, g_Shell.g_LoginPW);
    if (!reply.success) return false;
    NoteStoreLogin(g_Shell.g_LoginID);

    ReadNamedField(reply.text, QStringLiteral("번호"), g_Shell.g_StoreNo);
    ReadNamedField(reply.text, QStringLiteral("storename"), g_Shell.g_StoreName);
    QString qrc;
    // A reply without this field leaves g_OrderLinkURL as it was.
    if (ReadNamedField(reply.text, QStringLiteral("QRC"), qrc))
        g_Shell.g_OrderLinkURL = g_Shell.g_ServerURL + '/' + qrc;

    if (g_LoginLoads.NUV_자동_업그레이드) {
        g_LoginLoads.NUV_자동_업그레이드();
        // The hook's own result is not used; ending is asked for separately, because the hook may
        // have called EndProgram.
        if (ProgramEnding()) return false;
    }
    if (g_LoginLoads.Load_쿠폰) g_LoginLoads.Load_쿠폰();

    frmMainMDI* main = MainMDI();
    main->lbl상호->setText(g_Shell.g_StoreName);
    main->lbl로그아웃->setText(QString());
    main->lbl로그아웃->setEnabled(false);
    main->move(g_Link.g_LinkWindowPos[0], g_Link.g_LinkWindowPos[1]);

    // Runs before show(), so the window appears with its buttons already set.
    Load_미사용기능_버튼숨기기();
    main->m_FirstActivated = true;
    main->show();
    ShowCreditLabels(main, NUV_남은문자());
    return true;
}
