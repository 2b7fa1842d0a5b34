#include "orders/entry/ui/order_entry_form.h"

#include "common/log.h"
#include "common/message_box.h"
#include "common/paths.h"
#include "common/ui/child_form.h"
#include "common/ui/click_label.h"
#include "common/ui/command_button.h"
#include "common/ui/grid.h"
#include "common/ui/number_box.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_effects.h"
#include "common/ui/window_table.h"
#include "common/ui/write_road.h"
#include "orders/board/own_order.h"
#include "orders/entry/entry_times.h"
#include "pickers/menu_selection.h"
#include "pickers/ui/menu_picker_main.h"
#include "printing/phone_registrations.h"
#include "printing/print_guard.h"
#include "printing/printer_settings.h"
#include "state/program_state.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QUuid>

#include <tuple>

namespace {

constexpr int kEntryCorner = 11;

const QString kEntryFace = QStringLiteral("나눔고딕");
const QString kEntryButtonStyle =
    QStringLiteral("QPushButton { background: #2F3542; color: white; border: 1px solid #1E232B; border-radius: 4px; }"
                   "QPushButton:pressed { background: #57606F; }"
                   "QPushButton:disabled { background: #8A8F98; color: #DDDDDD; }");

QString entryMemoStyle(unsigned rgb) {
    return QStringLiteral("QPlainTextEdit { background: #%1; }").arg(rgb, 6, 16, QLatin1Char('0'));
}

// The caption beside the memo while no member is shown.
const QString kNoMemberCaption = QStringLiteral("고       객\r\n정보/특성");

bool entryEnterKey(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

}  // namespace

void SetUpOrderLineGrid(Grid* grid, const std::array<int, 5>& widths, int rowHeadingWidth, GridHeaderPaint header) {
    grid->clearRows();
    grid->setMaxCols(5);
    grid->setCornerHeading(QStringLiteral("NO"));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont cells = grid->font();
    cells.setPointSize(10);
    grid->setFont(cells);
    QFont heads = cells;
    heads.setPointSize(9);
    grid->horizontalHeader()->setFont(heads);
    grid->verticalHeader()->setFont(heads);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(25);
    grid->verticalHeader()->setFixedWidth(rowHeadingWidth);
    grid->horizontalHeader()->setFixedHeight(20);
    static const char* const headings[] = {"AN", "메뉴", "갯수", "가격", "구분"};
    for (int c = 1; c <= 5; ++c) {
        grid->setColumnHeading(c, QString::fromUtf8(headings[c - 1]));
        grid->setColumnWidth(c - 1, widths[size_t(c - 1)]);
        if (c >= 2) SpreadSetColumn(grid, c, ColKind::StaticCentre);
        grid->setColumnLocked(c, true);
    }
    스프레드_색상초기화41_F(grid);
    grid->setHeaderPaint(header);
    // After the header is in place: a new header shows every column again, at its own height.
    grid->horizontalHeader()->setFixedHeight(20);
    grid->setColumnHidden(0, true);
    grid->setColumnHidden(4, true);
}

void SetUpEntryOrderGrid(Grid* grid) {
    SetUpOrderLineGrid(grid, {35, 230, 100, 100, 40}, 35, GridHeaderPaint::BoardGradient);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setCol(2);
}

OrderLines ShowOrderLines(Grid* grid, const QString& selection, OptionCaption caption) {
    const OrderLines lines = OrderLineRowsOf(selection, caption);
    grid->clearRows();
    grid->setMaxRows(static_cast<int>(lines.rows.size()));
    int r = 1;
    for (const OrderLineRow& row : lines.rows) {
        const bool main = row.isMain();
        grid->writeRow(r, {QString(), row.menu, row.count, row.price, row.kind},
                       main ? QColor(0, 0, 0) : QColor(80, 80, 80));
        grid->setRowFontSize(r, main ? 11 : 10);
        ++r;
    }
    return lines;
}

QFrame* AddGridBorder(Grid* grid) {
    auto* border = new QFrame(grid->parentWidget());
    border->setFrameShape(QFrame::Box);
    border->setStyleSheet(QStringLiteral("color: rgb(176, 176, 176);"));
    border->setGeometry(grid->x() - 1, grid->y() - 1, grid->width() + 3, grid->height() + 3);
    border->lower();
    return border;
}

PersonBoxEdits PersonBoxEdits::make(QWidget* parent) {
    PersonBoxEdits e;
    const std::tuple<QLineEdit**, const char*, const char*> boxes[] = {{&e.total, "txt인원_총인원", "총인원"},
                                                                       {&e.men, "txt인원_남성", "남자"},
                                                                       {&e.women, "txt인원_여성", "여자"},
                                                                       {&e.adults, "txt인원_대인", "대인"},
                                                                       {&e.children, "txt인원_소인", "소인"}};
    for (const auto& [box, name, label] : boxes) {
        *box = new QLineEdit(parent);
        (*box)->setObjectName(QString::fromUtf8(name));
        (*box)->setAlignment(Qt::AlignCenter);
        MakeNumberBox(*box, QString::fromUtf8(label));
    }
    return e;
}

std::optional<PersonBoxes> PersonBoxEdits::typed() {
    fillEmpty();
    if (!TypedNumbersOf(all())) return std::nullopt;
    return PersonBoxes{NumberBoxText(total), NumberBoxText(men), NumberBoxText(women), NumberBoxText(adults),
                       NumberBoxText(children)};
}

PersonBoxes PersonBoxEdits::shown() const {
    PersonBoxes b{NumberBoxText(total), NumberBoxText(men), NumberBoxText(women), NumberBoxText(adults),
                  NumberBoxText(children)};
    b.fillEmpty();
    return b;
}

PersonBoxes PersonBoxEdits::fillEmpty() {
    PersonBoxes b{total->text(), men->text(), women->text(), adults->text(), children->text()};
    b.fillEmpty();
    total->setText(b.total);
    men->setText(b.men);
    women->setText(b.women);
    adults->setText(b.adults);
    children->setText(b.children);
    return b;
}

void AcceptDigitsOnly(QLineEdit* box) {
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    box->setValidator(new QRegularExpressionValidator(digits, box));
}

QString EntrySkinFile(const QString& name) {
    if (g_Shell.g_SkinFolder.isEmpty()) return QString();
    const QString path = JoinPath(g_Shell.g_SkinFolder, name);
    return QFileInfo(path).isFile() ? path : QString();
}

EntryWindowParts DressEntryWindow(QDialog* window, const QString& title, const EntryWindowLook& look) {
    const int w = look.size.width();
    const int h = look.size.height();
    window->setWindowTitle(title);
    window->setModal(true);
    window->setFixedSize(w, h);
    window->setFont(QFont(kEntryFace, 11));
    if (look.over) {
        const QRect over = look.over->frameGeometry();
        window->move(over.left() + (over.width() - w) / 2, over.top() + (over.height() - h) / 2);
    } else if (QWidget* main = MainWindowWidget()) {
        const QRect over = main->frameGeometry();
        window->move(over.left() + (over.width() - w) / 2, over.top() + (over.height() - h) / 2 + 10);
    }
    FormRound(window, kEntryCorner);

    EntryWindowParts parts;
    parts.background = new QLabel(window);
    parts.background->setGeometry(window->rect());
    const QString skin = EntrySkinFile(look.skin);
    if (!skin.isEmpty()) {
        parts.background->setPixmap(QPixmap(skin));
        parts.background->setScaledContents(true);
    } else {
        parts.background->setStyleSheet(QStringLiteral("background: #EEF1F6;"));
    }

    parts.title = new QLabel(title, window);
    parts.title->setObjectName(QStringLiteral("lblTitle"));
    parts.title->setGeometry(13, 11, look.titleWidth, 36);
    parts.title->setFont(QFont(QStringLiteral("나눔고딕 ExtraBold"), 18));
    parts.title->setStyleSheet(QStringLiteral("color: #2F3542;"));
    parts.terminate = new ClickLabel(QStringLiteral("✕"), window);
    parts.terminate->setObjectName(QStringLiteral("lblTerminate"));
    parts.terminate->setGeometry(look.closeLeft, 0, 60, 55);
    parts.terminate->setAlignment(Qt::AlignCenter);
    parts.terminate->setFont(QFont(kEntryFace, 18));
    parts.terminate->setCursor(Qt::PointingHandCursor);
    QObject::connect(parts.terminate, &ClickLabel::clicked, window, [window] { window->reject(); });

    parts.wait = new QLabel(QStringLiteral("잠시만 기다려 주세요..."), window);
    parts.wait->setObjectName(QStringLiteral("picWait"));
    parts.wait->setAlignment(Qt::AlignCenter);
    parts.wait->setFixedSize(200, 100);
    const QString waitSkin = EntrySkinFile(QStringLiteral("0106.gif"));
    if (!waitSkin.isEmpty()) parts.wait->setPixmap(QPixmap(waitSkin).scaled(64, 64, Qt::KeepAspectRatio));
    parts.wait->setStyleSheet(QStringLiteral("background: white; border: 2px solid #98b0c8;"));
    parts.wait->move((window->width() - parts.wait->width()) / 2, (window->height() - parts.wait->height()) / 2);
    parts.wait->hide();
    return parts;
}

QPushButton* MakeEntryCommand(QWidget* parent, int index, const QString& caption, const QRect& place) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QStringLiteral("CMD_%1").arg(index));
    b->setGeometry(place);
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setStyleSheet(kEntryButtonStyle);
    return b;
}

OrderEntryForm::OrderEntryForm(const Shape& shape, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_shape(shape) {
    setObjectName(shape.formName);
    const EntryWindowParts parts = DressEntryWindow(this, shape.title);
    QLabel* background = parts.background;
    lblTitle = parts.title;
    lblTerminate = parts.terminate;
    picWait = parts.wait;

    txt연락처 = new QLineEdit(this);
    txt연락처->setObjectName(QStringLiteral("txt연락처"));
    txt연락처->setAlignment(Qt::AlignCenter);
    addRow(QStringLiteral("연 락 처"), txt연락처, QRect(20, 70, 307, 32));

    txt메모 = new QPlainTextEdit(this);
    txt메모->setObjectName(QStringLiteral("txt메모"));
    txt메모->setTabChangesFocus(true);
    frMemo = addRow(QString(), txt메모, QRect(20, 110, 382, 72));
    lbl고객정보특성 = frMemo->findChild<QLabel*>();
    lbl고객정보특성->setText(kNoMemberCaption);
    setMemoLocked(true);
    // A number typed over the member's is another customer's: the member's values go.
    connect(txt연락처, &QLineEdit::textChanged, this, [this](const QString& typed) {
        if (m_member.numberLeft(typed)) forgetMember();
    });

    addCommand(0, QStringLiteral("메뉴 선택"), QRect(413, 70, 491, 35));
    SPR = new Grid(this);
    SPR->setObjectName(QStringLiteral("SPR"));
    SPR->setGeometry(415, 110, 487, 430);
    B1 = AddGridBorder(SPR);
    background->lower();
    addCommand(1, QStringLiteral("등록 완료"), QRect(413, 550, 491, 57));
    addCommand(shape.lookupIndex, QStringLiteral("검 색"), QRect(331, 70, 71, 32));

    Func_ReadSkin();

    // A new order starts without menu lines.
    g_Selection.g_MenuSelectionDone = false;
    g_Selection.g_MenuSelection.clear();
}

void OrderEntryForm::Func_ReadSkin() {
    SetUpEntryOrderGrid(SPR);
}

QFrame* OrderEntryForm::addRow(const QString& caption, QWidget* input, const QRect& frame, int inputWidth) {
    return AddEntryRow(this, caption, input, frame, inputWidth);
}

QFrame* AddEntryRow(QWidget* window, const QString& caption, QWidget* input, const QRect& frame, int inputWidth) {
    auto* row = new QFrame(window);
    row->setGeometry(frame);
    row->setStyleSheet(QStringLiteral("QFrame#entryRow { background: white; border: 1px solid #C8CED8; }"));
    row->setObjectName(QStringLiteral("entryRow"));
    auto* cell = new QLabel(caption, row);
    cell->setGeometry(2, 2, 77, frame.height() - 4);
    cell->setAlignment(Qt::AlignCenter);
    cell->setStyleSheet(QStringLiteral("background: #E5ECF4; color: rgb(80, 80, 80);"));
    input->setParent(row);
    input->setGeometry(80, 2, inputWidth > 0 ? inputWidth : frame.width() - 83, frame.height() - 4);
    return row;
}

QPushButton* OrderEntryForm::addCommand(int index, const QString& caption, const QRect& place) {
    while (CMD.size() <= index) CMD.append(nullptr);
    QPushButton* b = MakeEntryCommand(this, index, caption, place);
    CMD[index] = b;
    connect(b, &QPushButton::clicked, this, HandedOn(this, [this, index] { CMD_Click(index); }));
    return b;
}

QFrame* OrderEntryForm::addPersonRow(const QString& caption, const QList<std::pair<QString, QLineEdit*>>& boxes,
                                     const QRect& frame) {
    auto* inputs = new QWidget(this);
    auto* layout = new QHBoxLayout(inputs);
    layout->setContentsMargins(4, 0, 4, 0);
    for (const auto& [label, box] : boxes) {
        layout->addWidget(new QLabel(label, inputs));
        box->setParent(inputs);
        box->setFixedWidth(60);
        layout->addWidget(box);
        layout->addWidget(new QLabel(QStringLiteral("명"), inputs));
    }
    layout->addStretch(1);
    return addRow(caption, inputs, frame);
}

OrderEntryForm::PersonPanels OrderEntryForm::addPersonPanels(const QRect& place) {
    PersonPanels p;
    p.boxes = PersonBoxEdits::make(this);
    for (QLineEdit* box : p.boxes.all()) AcceptDigitsOnly(box);
    p.total = addPersonRow(QStringLiteral("인     원"), {{QStringLiteral("총인원:"), p.boxes.total}}, place);
    p.sexes = addPersonRow(QStringLiteral("인      원"),
                           {{QStringLiteral("남자:"), p.boxes.men}, {QStringLiteral("여자:"), p.boxes.women}}, place);
    p.ages = addPersonRow(QStringLiteral("인      원"),
                          {{QStringLiteral("대인:"), p.boxes.adults}, {QStringLiteral("소인:"), p.boxes.children}}, place);
    p.showType(-1);
    return p;
}

void OrderEntryForm::PersonPanels::showType(int type) const {
    QFrame* const panels[] = {total, sexes, ages};
    for (int i = 0; i < 3; ++i) panels[i]->setVisible(i == type);
}

void OrderEntryForm::addPaymentRows(const QRect& payment, const QRect& depositor) {
    cob결제 = new QComboBox(this);
    cob결제->setObjectName(QStringLiteral("cob결제"));
    cob결제->addItems(EntryPaymentItems(g_Shell.g_OptDevA));
    addRow(QStringLiteral("결제형태"), cob결제, payment, 147);
    txt입금자명 = new QLineEdit(this);
    txt입금자명->setObjectName(QStringLiteral("txt입금자명"));
    txt입금자명->setAlignment(Qt::AlignCenter);
    fr입금자명 = addRow(QStringLiteral("입금자명"), txt입금자명, depositor, 145);
    // Choosing a transfer lets the box's frame show (a pass of events): not inside the combo's click.
    connect(cob결제, &QComboBox::currentIndexChanged, this, HandedOn(this, [this](int i) { paymentChosen(i); }));
    cob결제->setCurrentIndex(0);
    fr입금자명->hide();
}

void OrderEntryForm::paymentChosen(int index) {
    if (index == kEntryPayTransfer) {
        fr입금자명->show();
        QCoreApplication::processEvents();
        txt입금자명->setFocus();
        return;
    }
    fr입금자명->hide();
    // The placeholder "-" cannot stay chosen.
    if (index == kEntryPayPrepaid && !g_Shell.g_OptDevA) cob결제->setCurrentIndex(0);
}

void OrderEntryForm::setLineBreakBoxes(const QList<QWidget*>& boxes) {
    m_lineBreakBoxes = QSet<QWidget*>(boxes.begin(), boxes.end());
}

void OrderEntryForm::setMemoLocked(bool locked) {
    txt메모->setReadOnly(locked);
    txt메모->setStyleSheet(entryMemoStyle(locked ? kMemoLockedRgb : kMemoOpenRgb));
}

void OrderEntryForm::showWait(bool on) {
    ShowWaitSign(picWait, on);
}

bool OrderEntryForm::withWait(const std::function<void()>& request) {
    UserRequestScope hold(this);
    showWait(true);
    if (!hold.alive()) return false;
    request();
    if (!hold.alive()) return false;
    showWait(false);
    return true;
}

bool OrderEntryForm::confirmRegistration() {
    const WindowGuard<OrderEntryForm> self(this);
    const MsgResult answer = MsgBox(QStringLiteral("주문 건을 등록하시겠습니까?"), MsgIcon::Question, MsgButtons::YesNo);
    return self && answer == MsgResult::Yes;
}

namespace {
// The order type under which the polls print a board's orders: takeout 0, delivery 1.
std::optional<int> polledOrderType(const BoardKind& board) {
    if (board.index == 1) return 0;
    if (board.index == 3) return 1;
    return std::nullopt;
}
}  // namespace

std::optional<ServerReply> OrderEntryForm::postRegistration(const QString& path, const RequestBody& body,
                                                            const BoardKind& board, const QDate& day,
                                                            const RegistrationFacts& facts) {
    if (!storeLoggedIn()) return std::nullopt;
    SentRegistration sent{&board, txt연락처->text(), day, {}, {}, facts, CurrentServerAccount().loginID, {}};
    if (!m_unsettled) {
        if (const std::optional<UnsettledRegistration> kept =
                UnsettledRegistrationOf(board.index, RegistrationPhoneKey(sent.phone))) {
            WriteLog(m_shape.formName + QStringLiteral(" 이 번호의 결과를 모르는 등록: 목록에서 먼저 확인합니다."));
            PhoneOrders before;
            before.listed = kept->listed;
            before.nameless = kept->nameless;
            // What staff typed into it was kept under its kitchen mark, where it has one.
            RegistrationFacts keptFacts = RegistrationFacts::fromText(kept->facts);
            // One kept before its facts named the day it was entered on, for no day of its own:
            // the day it was for, or else kept on.
            if (!keptFacts.day.isValid() && !keptFacts.orderedOn.isValid() && facts.orderedOn.isValid())
                keptFacts.orderedOn = kept->day.isValid() ? kept->day : kept->noted.date();
            m_sent = SentRegistration{&board, kept->phone, kept->day, before, kept->mark, keptFacts, kept->store, kept->mark};
            m_unsettled = true;
            const WindowGuard<OrderEntryForm> self(this);
            // The kept one is settled, and this entry goes on with its own order.
            const bool goOn = settleKept(facts, false);
            if (!self || !goOn) return std::nullopt;
        }
    }
    std::optional<PhoneOrders> before;
    std::optional<ServerReply> reply;
    if (!withWait([&] {
            before = ReadPhoneOrders(board, sent.phone, day, facts.typed, facts.dayEnd);
            if (!before) return;
            sent.before = *before;
            // Stored before it is sent: a program that ends once the server took it still
            // prints the order's kitchen sheet as one that came in now.
            if (const std::optional<int> type = polledOrderType(board))
                sent.mark = NotePhoneRegistration(*type, RegistrationPhoneKey(sent.phone), before->numbers);
            // What staff typed that a reply would read as fields is known as theirs, in the
            // order's own replies too, once its number is known.
            sent.ownKey = sent.mark.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : sent.mark;
            NoteOwnValues(sent.ownKey, board.index, facts.typed);
            // Kept by its phone until its reply says how it went: a program that ends before the
            // reply leaves it unknown, and the next entry of the phone reads the lists first.
            keepUnsettled(sent);
            m_sent = sent;
            reply = ServerPost(QStringLiteral("수기등록"), path, body, QStringLiteral("_WinHttp"));
        }))
        return std::nullopt;
    if (!before) {
        WriteLog(m_shape.formName + QStringLiteral(" 수기등록 보내지 않음: 주문 목록을 읽지 못했습니다."));
        MsgBox(RegistrationListUnreadText(), MsgIcon::Exclamation);
    }
    return reply;
}

void OrderEntryForm::sendRegistration(const QString& path, const RequestBody& body, const BoardKind& board,
                                      const QDate& day, const RegistrationFacts& facts) {
    const std::optional<ServerReply> reply = postRegistration(path, body, board, day, facts);
    if (!reply) return;
    switch (WriteOutcomeOf(*reply)) {
    case WriteOutcome::Done: registrationDone(); break;
    case WriteOutcome::Unknown: registrationUnknown(); break;
    case WriteOutcome::Refused:
        registrationRefused();
        MsgBox(QStringLiteral("실패! 다시 시도해주세요."), m_shape.failureIcon);
        break;
    }
}

namespace {
// The server took the registration: its mark is settled to the order it made, read from the
// lists after it (none when they could not be read: the polls settle it then). It touches no
// window: the one that sent it may be gone.
// Only an order whose record agrees with what was sent can be the registration's: a web order
// or another registration of the phone that joined the list meanwhile never takes its mark.
void registrationTaken(const BoardKind& board, const QString& mark, std::optional<PhoneOrders> after,
                       const RegistrationFacts& sent) {
    const std::optional<int> type = polledOrderType(board);
    if (!type || mark.isEmpty()) return;
    if (after) after->numbers.removeIf([&](const QString& num) { return !RecordAgreesWith(after->facts.value(num), sent); });
    SettleTakenRegistration(*type, mark, after);
}

// The order a registration made is known: what staff typed into it is known as theirs in its
// replies (a kitchen mark's settling does that for a board the polls print).
void ownValuesMade(const BoardKind& board, const QString& ownKey, const RegistrationFacts& sent, const QString& orderNo) {
    if (sent.typed.isEmpty() || orderNo.isEmpty()) return;
    QString key = ownKey;
    // Kept beyond its window (an earlier run's, say): noted again under a key of its own.
    if (key.isEmpty() || OwnValuesOfKey(key).isEmpty()) {
        key = QUuid::createUuid().toString(QUuid::WithoutBraces);
        NoteOwnValues(key, board.index, sent.typed);
    }
    SetOwnValuesOrder(key, orderNo);
}
}  // namespace

void OrderEntryForm::registrationDone() {
    m_Registered = true;
    m_unsettled = false;
    if (m_sent) forgetUnsettled(*m_sent);
    // Which order it made is read now, before a web order of the same phone can join the list:
    // for the kitchen's sheet, and for what staff typed into it that a reply would read as fields.
    if (!m_sent || (m_sent->mark.isEmpty() && m_sent->facts.typed.isEmpty())) return;
    const SentRegistration sent = *m_sent;
    std::optional<PhoneOrders> after;
    withWait([&] { after = ReadPhoneOrders(*sent.board, sent.phone, sent.day, sent.facts.typed, sent.facts.dayEnd); });
    registrationTaken(*sent.board, sent.mark, after, sent.facts);
    if (sent.mark.isEmpty()) {
        const RegistrationLook look = LookForRegistration(sent.before, after, sent.facts);
        if (look.seen == RegistrationSeen::Registered) ownValuesMade(*sent.board, sent.ownKey, sent.facts, look.orderNo);
    }
}

void OrderEntryForm::registrationRefused() {
    m_unsettled = false;
    if (!m_sent) return;
    forgetUnsettled(*m_sent);
    DropPhoneRegistration(m_sent->mark);
    DropOwnValues(m_sent->ownKey);
}

void OrderEntryForm::registrationUnknown() {
    WriteLog(m_shape.formName + QStringLiteral(" 등록 결과 확인 불가: 목록에서 확인합니다."));
    m_unsettled = true;
    registrationLooked();
}

void OrderEntryForm::keepUnsettled(const SentRegistration& sent) {
    UnsettledRegistration kept;
    kept.store = sent.store;
    kept.board = sent.board->index;
    kept.phoneKey = RegistrationPhoneKey(sent.phone);
    kept.phone = sent.phone;
    kept.day = sent.day;
    kept.listed = sent.before.listed;
    kept.nameless = sent.before.nameless;
    kept.facts = sent.facts.text();
    kept.mark = sent.mark;
    KeepUnsettledRegistration(kept);
}

void OrderEntryForm::forgetUnsettled(const SentRegistration& sent) {
    m_unsettled = false;
    UnsettledRegistration kept;
    kept.store = sent.store;
    kept.board = sent.board->index;
    kept.phoneKey = RegistrationPhoneKey(sent.phone);
    DropUnsettledRegistration(kept);
}

std::optional<RegistrationLook> OrderEntryForm::lookAgain() {
    const SentRegistration sent = *m_sent;
    std::optional<PhoneOrders> after;
    if (!withWait([&] { after = ReadPhoneOrders(*sent.board, sent.phone, sent.day, sent.facts.typed, sent.facts.dayEnd); }))
        return std::nullopt;
    RegistrationLook look = LookForRegistration(sent.before, after, sent.facts);
    if (look.seen == RegistrationSeen::Registered) {
        // Its order is owed what it has not had, whatever the polls did meanwhile; the facts kept
        // with it hold the polls to its own order until then.
        if (const std::optional<int> type = polledOrderType(*sent.board))
            SettleKeptRegistration(*type, sent.mark, look.orderNo);
        forgetUnsettled(sent);
        ownValuesMade(*sent.board, sent.ownKey, sent.facts, look.orderNo);
    } else if (look.seen == RegistrationSeen::NotRegistered) {
        forgetUnsettled(sent);
        DropPhoneRegistration(sent.mark);
        DropOwnValues(sent.ownKey);
    }
    return look;
}

void OrderEntryForm::registrationLooked() {
    UserRequestScope hold(this);
    const WindowGuard<OrderEntryForm> self(this);
    const std::optional<RegistrationLook> look = lookAgain();
    if (!look || !self) return;
    switch (look->seen) {
    case RegistrationSeen::Registered:
        m_Registered = true;
        MsgBox(RegistrationFoundText());
        break;
    case RegistrationSeen::NotRegistered:
        MsgBox(RegistrationNotFoundText(), m_shape.failureIcon);
        break;
    case RegistrationSeen::Unread:
        // Kept: the kitchen's sheet follows the polls once they find its order.
        MsgBox(RegistrationUnreadText(), MsgIcon::Exclamation);
        break;
    case RegistrationSeen::Ambiguous:
        WriteLog(m_shape.formName + QStringLiteral(" 같은 내용의 새 주문 여러 건: ") + look->agreeing.join(','));
        MsgBox(RegistrationAmbiguousText(look->agreeing), MsgIcon::Exclamation);
        break;
    }
}

bool OrderEntryForm::settleKept(const std::optional<RegistrationFacts>& entered, bool ownWindow) {
    UserRequestScope hold(this);
    const WindowGuard<OrderEntryForm> self(this);
    const RegistrationFacts sentFacts = m_sent->facts;
    const std::optional<RegistrationLook> look = lookAgain();
    if (!look || !self) return false;
    // The entry holds the order kept, or another: the same facts are that order, while it is on its
    // way (one finished or taken off its road since is not what staff are entering now, unless
    // this very window sent it); other facts are an order of their own. The window that sent it
    // holds that order whatever day it is pressed again on.
    std::optional<RegistrationFacts> entry = entered;
    if (entry && ownWindow) entry->orderedOn = sentFacts.orderedOn;
    const bool sameFacts = !entry || entry->sameOrderAs(sentFacts);
    switch (look->seen) {
    case RegistrationSeen::Registered: {
        if (sameFacts && (ownWindow || !OrderIsOver(BoardRoad(*m_sent->board), look->state))) {
            // What staff typed now (a corrected address, persons, 요청사항...) is theirs to send or
            // leave, never dropped unasked.
            if (const QStringList differing = entry ? entry->enteredDifferences(sentFacts) : QStringList();
                !differing.isEmpty()) {
                WriteLog(m_shape.formName + QStringLiteral(" 결과를 모르던 등록은 ") + look->orderNo +
                         QStringLiteral("번: ") + differing.join(QStringLiteral(", ")) + QStringLiteral("만 달라 묻습니다."));
                const MsgResult answer = MsgBox(RegistrationEntryDiffersQuestion(look->orderNo, differing),
                                                MsgIcon::Question, MsgButtons::YesNo);
                if (!self) return false;
                if (answer == MsgResult::Yes) return true;
                m_Registered = true;
                return false;
            }
            m_Registered = true;
            MsgBox(RegistrationFoundText());
            return false;
        }
        WriteLog(m_shape.formName + QStringLiteral(" 결과를 모르던 등록은 ") + look->orderNo +
                 QStringLiteral("번: 이 주문은 따로 등록합니다."));
        MsgBox(RegistrationEarlierFoundText(look->orderNo));
        return bool(self);
    }
    case RegistrationSeen::NotRegistered:
        // The press goes on to register, and asks its own question.
        return true;
    case RegistrationSeen::Unread:
        // Kept: the kitchen's sheet follows the polls once they find its order.
        MsgBox(RegistrationUnreadText(), MsgIcon::Exclamation);
        return false;
    case RegistrationSeen::Ambiguous:
        break;
    }
    WriteLog(m_shape.formName + QStringLiteral(" 같은 내용의 새 주문 여러 건: ") + look->agreeing.join(','));
    const SentRegistration sent = *m_sent;
    if (!sameFacts) {
        // What this entry holds is another order: the kept one is told of, and settled as it
        // stands (its kitchen mark left to the polls, which name its orders where they must).
        forgetUnsettled(sent);
        MsgBox(RegistrationAmbiguousText(look->agreeing), MsgIcon::Exclamation);
        return bool(self);
    }
    // Nothing is sent again without staff's word, and their word settles it.
    const MsgResult answer = MsgBox(RegistrationAmbiguousQuestion(look->agreeing), MsgIcon::Question, MsgButtons::YesNo);
    if (!self) return false;
    forgetUnsettled(sent);
    if (answer == MsgResult::Yes) {
        DropPhoneRegistration(sent.mark);
        DropOwnValues(sent.ownKey);
        return true;
    }
    // It stays one of those orders: nothing is sent for it.
    m_Registered = true;
    return false;
}

void OrderEntryForm::reject() {
    if (!m_unsettled || m_closingTold) {
        QDialog::reject();
        return;
    }
    m_closingTold = true;
    // Told once the click is done: no handler of the close label waits on the box.
    HandOn(this, [this] {
        const WindowGuard<OrderEntryForm> self(this);
        MsgBox(RegistrationBeingCheckedText(), MsgIcon::Exclamation);
        if (self) QDialog::reject();
    });
}

bool OrderEntryForm::lookForUnsettledRegistration() {
    if (!m_unsettled || !m_sent) return true;
    WriteLog(m_shape.formName + QStringLiteral(" 결과를 모르는 등록: 목록에서 먼저 확인합니다."));
    return settleKept(enteredFacts(), true);
}

bool OrderEntryForm::storeLoggedIn() {
    if (!CurrentServerAccount().loginID.isEmpty()) return true;
    WriteLog(m_shape.formName + QStringLiteral(" 로그인된 매장이 없어 보내지 않음"));
    MsgBox(NoStoreLoggedInText(), MsgIcon::Exclamation);
    return false;
}

// ---------------------------------------------------------------------------------------
// Activation and keys

bool OrderEntryForm::event(QEvent* e) {
    if (m_opening.activates(e)) scheduleActivation();
    return QDialog::event(e);
}

void OrderEntryForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    watchKeys();
    m_opening.shown();
    scheduleActivation();
}

// A show and the activation that follows it are one activation; it runs once the event that
// caused it is done, so its request never runs inside a show.
void OrderEntryForm::scheduleActivation() {
    if (m_activationPending) return;
    m_activationPending = true;
    QTimer::singleShot(0, this, [this] {
        m_activationPending = false;
        if (isVisible()) Form_Activate();
    });
}

void OrderEntryForm::Form_Activate() {
    if (FirstActivation(m_shape.formName, m_FirstActivated)) firstActivation();
}

void OrderEntryForm::watchKeys() {
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->focusPolicy() == Qt::NoFocus) continue;
        w->removeEventFilter(this);
        w->installEventFilter(this);
    }
}

bool OrderEntryForm::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, e);
    auto* key = static_cast<QKeyEvent*>(e);
    // The window closes only by its close label or a registration.
    if (key->key() == Qt::Key_Escape) return true;
    if (!entryEnterKey(key)) return false;
    if (watched == txt연락처 && m_shape.lookupFromPhoneBox) {
        HandOn(this, [this] { CMD_Click(m_shape.lookupIndex); });
        return true;
    }
    if (m_lineBreakBoxes.contains(static_cast<QWidget*>(watched))) return false;
    HandOn(this, [] {
        SendKeysShell(QStringLiteral("{TAB}"), false);
        QCoreApplication::processEvents();
    });
    return true;
}

void OrderEntryForm::keyPressEvent(QKeyEvent* e) {
    // Enter and Escape that reach the window itself neither press a button nor close it.
    if (entryEnterKey(e) || e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------
// Commands

void OrderEntryForm::CMD_Click(int index) {
    QPushButton* b = CMD.value(index);
    if (!b) return;
    // The window takes no input while its command runs, so a second press sends nothing twice.
    RunCommandButton(b, index, [this, index] {
        UserRequestScope request(this);
        runCommand(index);
    });
}

void OrderEntryForm::runCommand(int index) {
    if (index == 0)
        menuCommand();
    else if (index == 1)
        registerCommand();
    else if (index == m_shape.lookupIndex)
        Load_검색();
    else
        otherCommand(index);
}

void OrderEntryForm::menuCommand() {
    const WindowGuard<OrderEntryForm> self(this);
    OpenMenuPicker(m_shape.caller);
    if (!self) return;
    // A cancelled picker left the choice as it was: the grid shows it again.
    Disp_메뉴(g_Selection.g_MenuSelection);
}

void OrderEntryForm::registerCommand() {
    const WindowGuard<OrderEntryForm> self(this);
    m_Registered = false;
    if (!storeLoggedIn()) return;
    // A registration whose outcome is unknown is never sent again before the lists were read.
    if (lookForUnsettledRegistration()) {
        if (!self) return;
        수기등록();
    }
    if (!self) return;
    if (!txt메모->isReadOnly()) 준회원등록();
    if (!self || !m_Registered) return;
    CMD[1]->setEnabled(true);
    accept();
}

bool OrderEntryForm::Load_검색() {
    const WindowGuard<OrderEntryForm> self(this);
    if (!storeLoggedIn()) return false;
    const QString phone = txt연락처->text();
    const MemberLookup member = LookUpMember(phone);
    if (!self) return false;
    if (member.unread) {
        // Neither a member nor none: no member is shown and none is registered from it, and
        // the one shown before is not this customer's.
        forgetMember();
        MsgBox(kLoadFailedText);
        return false;
    }
    m_lookedUpPhone = phone;
    if (member.found) {
        memberFound(phone, member);
    } else {
        // Gone before the message shows, so no other customer's values stand behind it.
        forgetMember();
        MsgBox(QStringLiteral("매장에 등록된 회원이 아닙니다.\r\n\r\n") + m_shape.notMemberLine);
        if (!self) return false;
        memberNotFound();
    }
    if (!m_shape.lookupFromPhoneBox) return member.found;
    QCoreApplication::processEvents();
    if (!self) return member.found;
    SendKeysShell(QStringLiteral("{TAB}"), false);
    return member.found;
}

void OrderEntryForm::memberFound(const QString& phone, const MemberLookup& member) {
    if (m_shape.memberCaption) lbl고객정보특성->setText(member.name + QStringLiteral("님\r\n정보/특성"));
    for (QLineEdit* box : std::as_const(m_memberNameBoxes)) box->setText(member.name);
    txt메모->setPlainText(member.memo);
    setMemoLocked(true);
    m_member.shown(phone, member);
}

void OrderEntryForm::memberNotFound() {
    lbl고객정보특성->setText(kNoMemberCaption);
    setMemoLocked(false);
}

void OrderEntryForm::forgetMember() {
    const std::optional<MemberLookup> member = m_member.take();
    if (!member) return;
    lbl고객정보특성->setText(kNoMemberCaption);
    for (QLineEdit* box : std::as_const(m_memberNameBoxes))
        if (box->text() == member->name) box->clear();
    // Locked since the look-up filled it: staff typed nothing of their own there.
    txt메모->clear();
}

void OrderEntryForm::준회원등록() {
    // The number the look-up found no member for, not what the box holds by now. A number
    // that is empty without its dashes registers nobody.
    const QString phone = m_lookedUpPhone;
    if (PhoneDigits(phone).isEmpty()) return;
    const QString memo = txt메모->toPlainText();
    std::optional<WriteOutcome> outcome;
    if (!withWait([&] { outcome = RegisterAssociateMember(phone, memo); }) || !outcome) return;
    // The number's record, as the server holds it, before anything more is sent for it.
    SettleWrite(this, *outcome, {UnknownWriteText(QStringLiteral("회원 등록"), QStringLiteral("회원 정보를")), [this, phone] {
                                     MemberLookup member;
                                     if (!withWait([&] { member = LookUpMember(phone); })) return;
                                     if (member.found) memberFound(phone, member);
                                 }});
}

bool OrderEntryForm::Disp_메뉴(const QString& selection) {
    const OrderLines lines = ShowOrderLines(SPR, selection, m_shape.optionCaption);
    orderLinesShown(lines);
    return lines.complete;
}
