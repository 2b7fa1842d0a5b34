#pragma once
#include "common/server_request.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The customer app's nine buttons, without the window: which function a row stands for,
// the reply of "/Admin/buttonloading.php" and the list that "/Admin/buttonedit.php" takes.

constexpr int kAppButtonRows = 9;

// The function texts on the wire, by row ("포인트 만들기", "포장", … "영업코드 만들기").
const QStringList& AppFunctionTexts();
// The row of a function text compared exactly; -1 for none.
int AppFunctionRow(const QString& function);
// The board (top button) of a row's caption box, -1 for rows without one: row 1 takeout
// is board 1, row 2 reservations board 0, row 3 waiting board 2, row 4 delivery board 3.
int AppRowBoard(int row);

// m_AppButtons: per row function, app name, color1, color2, order value.
enum AppButtonColumn { AppFunction = 0, AppName, AppColor1, AppColor2, AppOrder };
using AppButtonTable = std::array<std::array<QString, 5>, kAppButtonRows>;

// One button the load received: its row and fields, and its position counted from 0.
struct AppButtonRead {
    int row = -1;
    QString function, name, color1, color2;
    int order = 0;
    bool closed = false;  // its four fields each ended with their end marker
};
// Positions 1 to 9 of the reply, each field counted on its own name; a position without a
// function field, or whose function is none of the nine, is passed over.
QList<AppButtonRead> ReadAppButtons(const QString& reply);
// Each of the nine rows came with the reply, its fields closed: only then is there a whole
// list to save back.
bool AppButtonsWhole(const QList<AppButtonRead>& buttons);

// The order values of the nine boxes (each read as a number). nullopt unless each of 0 to
// 8 occurs exactly once.
std::optional<std::array<int, kAppButtonRows>> AppButtonOrder(const QStringList& boxes);

// The buttonlist value: the rows in ascending order value, each as
// " buttonlist[funtion[…]funtion name[…]name color1[…]color1 color2[…]color2 ]buttonlist ".
QString AppButtonList(const AppButtonTable& table, const std::array<int, kAppButtonRows>& order);

// The default caption of top button 0-3: "예약", "포장", "웨이팅", "배달".
QString DefaultTopButtonCaption(int board);
// The caption as saved: trimmed, the default when nothing is left.
QString TopButtonCaption(int board, const QString& typed);

// Traced on "_WinHttp" under Load_앱표시 and Save_앱표시.
ServerReply LoadAppButtons();
ServerReply SaveAppButtons(const QString& buttonList);
