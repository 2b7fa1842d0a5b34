// The editor's commands, its writes and its pictures.
#include "catalogue/catalogue_tables.h"
#include "catalogue/category_io.h"
#include "catalogue/menu_loader.h"
#include "common/error_line.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/paths.h"
#include "common/text_utils.h"
#include "common/timing.h"
#include "common/ui/click_label.h"
#include "common/ui/file_dialog.h"
#include "common/ui/grid.h"
#include "common/ui/number_box.h"
#include "common/ui/picture_controls.h"
#include "common/ui/user_request.h"
#include "common/ui/window_effects.h"
#include "common/ui/write_road.h"
#include "menu_settings/menu_item_pictures.h"
#include "menu_settings/menu_item_save.h"
#include "menu_settings/ui/frm_menu_category.h"
#include "menu_settings/ui/frm_menu_list.h"
#include "menu_settings/ui/frm_menu_order.h"
#include "menu_settings/ui/frm_menu_settings.h"
#include "menu_settings/ui/menu_dialogs.h"
#include "state/program_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

#include <exception>

namespace {

// Carries out the menu item editor's numbered commands: paging, dialogs, item and printer writes,
// and picture uploads and deletes. CMD_Click disables the pressed button and blocks input,
// runCommand picks the action, and the button states are settled afterwards. Item writes go from
// the controls into m_logic.f, then into a request body and through exchangeWrite, whose outcome
// decides whether the menus are reloaded, the typed fields are kept, or both. Dialogs and requests
// can outlive the editor, so methods hold a QPointer to it and test it before touching members
// again. Adding, changing or deleting pictures ends in setPictureCommands or
// restorePictureCommands, because CMD_Click leaves those three buttons to them.
const QString kCommandsObject = QStringLiteral("frm메뉴설정");

}  // namespace

// ---- Commands ----

void frm메뉴설정::CMD_Click(int Index) {
    // CMD has 17 buttons, so 0 to 16 pass; a wider index would read past the array.
    if (Index < 0 || Index >= int(CMD.size())) return;
    PanelButton* button = CMD[Index];
    WriteLog(QStringLiteral("CMD_Click Start CMD(") + QString::number(Index) + QStringLiteral(").Enabled := ") +
             (button->isEnabled() ? QStringLiteral("True") : QStringLiteral("False")));
    if (!button->isEnabled()) return;
    // Disabled before the work starts. From here on, the states set at the end of this method or
    // by the picture methods are what make the button usable again.
    button->setEnabled(false);
    WriteLog(QStringLiteral("CMD_Click NextStep"));
    {
        // While a command waits for the server or a dialog the editor takes no input, so no
        // second click sends anything twice.
        UserRequestScope hold(this);
        // An exception ends only the command. It is logged and control goes on to the clean-up
        // below, so the backdrop does not stay up and the button is not left disabled by it.
        try {
            runCommand(Index);
        } catch (const std::exception& e) {
            LogError(kCommandsObject, QStringLiteral("CMD_Click"), 0, 0, QString::fromLocal8Bit(e.what()));
        }
        if (!hold.alive()) return;  // unloaded inside a wait
    }
    // Commands may return early with the backdrop still showing or the grid's redraw still off
    // (rebuildOptionSummary switches it off and leaves it so). Both are undone here for every
    // command that leaves the editor loaded.
    picShadow->hide();
    SPR->setReDraw(true);
    // The picture commands keep the states their operations gave them; add, change and
    // delete follow the item shown (a write that succeeded leaves a new item).
    if (Index >= 6 && Index <= 8)
        setEditButtons(AN->text().isEmpty());
    else if (Index != 9 && Index != 10 && Index != 12)
        button->setEnabled(true);
}

// Early returns are fine here, since CMD_Click does the clean-up. After a dialog or a reload, self
// is tested first: if the editor was unloaded meanwhile, using a member would touch a destroyed
// object.
void frm메뉴설정::runCommand(int Index) {
    QPointer<frm메뉴설정> self(this);
    switch (Index) {
    case 0:
        ShowMenuTitle(1);
        ssrMenuTitle_Click(0);
        break;
    case 1: MenuDISP(sspMenuTitle->text(), -1); break;
    case 2: MenuDISP(sspMenuTitle->text(), 1); break;
    case 3: {
        backdropOn();
        openDialog<frm메뉴설정_대분류>();
        if (!self) return;
        picShadow->hide();
        // The order matters: categories are read again first, then the menus, and only then are
        // the tabs and the category list rebuilt, because refillCategoryList fills the list from
        // the catalogue's category table.
        Read_대분류_전체();
        if (!self) return;
        reloadMenus();
        if (!self) return;
        ShowMenuTitle(0);
        ssrMenuTitle_Click(0);
        refillCategoryList();
        focusName();
        break;
    }
    case 4: {
        if (!chosenOrNamed()) return;
        backdropOn();
        // A stale answer of an earlier dialog never saves the item.
        m_Ret_옵션메뉴_kind = 0;
        // Brings the typed values into the fields before the dialog is given its copies of the
        // option groups and written options.
        readFields();
        auto* dialog = Form<frm메뉴설정_옵션메뉴>();
        dialog->m_FirstActivated = true;
        dialog->m_OptionMenu = m_OptionMenu;
        dialog->m_WrittenOptions = m_logic.f.writtenOptions;
        // The dialog gets pointers into this editor for its results, so they are still there after
        // UnloadForm has removed the dialog. They must point to members, not locals of a shorter
        // scope.
        dialog->m_resultGroups = &m_OptionMenu;
        dialog->m_resultWritten = &m_logic.f.writtenOptions;
        dialog->m_resultKind = &m_Ret_옵션메뉴_kind;
        RunMenuDialog(dialog);
        UnloadForm<frm메뉴설정_옵션메뉴>();
        if (!self) return;
        picShadow->hide();
        // When a group could not be summarised the command ends here, so an incomplete option set
        // is not saved on the dialog's request.
        if (!rebuildOptionSummary()) return;
        // A kind of 1 asks for the item to be saved at once: as an add if button 6 is enabled,
        // otherwise as a change. The nested CMD_Click makes its own enabled check, so nothing is
        // sent if that button is off too.
        if (m_Ret_옵션메뉴_kind == 1) CMD_Click(CMD[6]->isEnabled() ? 6 : 7);
        break;
    }
    case 5: {
        if (sspMenuTitle->text().isEmpty()) {
            MsgBox(QStringLiteral("분류가 선택되지 않았습니다!"));
            return;
        }
        if (sspMenu[0]->text().isEmpty()) {
            MsgBox(QStringLiteral("메뉴가 없습니다!"));
            return;
        }
        // The tab is noted before the dialog and the reload, so the same position can be chosen
        // again afterwards.
        const int tab = currentCategoryTab();
        backdropOn();
        auto* dialog = Form<frm메뉴설정_순서변경>();
        dialog->m_FirstActivated = true;
        dialog->m_분류 = sspMenuTitle->text();
        RunMenuDialog(dialog);
        UnloadForm<frm메뉴설정_순서변경>();
        if (!self) return;
        picShadow->hide();
        reloadMenus();
        if (!self) return;
        ssrMenuTitle_Click(tab);
        focusName();
        break;
    }
    case 6: Save_메뉴등록(); break;
    case 7:
    case 8:
        // An empty number means a new item, which the server does not know yet; there is nothing
        // to change or delete.
        if (AN->text().isEmpty()) {
            MsgBox(QStringLiteral("메뉴가 선택되지 않았습니다!"));
            return;
        }
        if (Index == 7)
            Save_메뉴수정();
        else
            Save_메뉴삭제();
        break;
    case 9:
        if (chosenOrNamed()) 이미지_불러오기();
        break;
    case 10:
        if (chosenOrNamed()) uploadItemPicture(AN->text());
        break;
    case 11: 서버이미지_불러오기(); break;
    case 12:
        if (chosenOrNamed()) 이미지_삭제();
        break;
    case 13: 대분류프린터_설정(); break;
    case 14:
        backdropOn();
        openDialog<frm메뉴설정_추천메뉴>();
        if (!self) return;
        picShadow->hide();
        break;
    case 15: 기본이미지_설정(); break;
    case 16: {
        const int tab = currentCategoryTab();
        // This dialog dims the editor through its transparency instead of the backdrop label.
        // CMD_Click does not reset that, so it has to be set back to 0 here.
        SetTransparency(this, 50);
        openDialog<frm메뉴설정_전체리스트>();
        if (!self) return;
        SetTransparency(this, 0);
        reloadMenus();
        if (!self) return;
        ssrMenuTitle_Click(tab);
        focusName();
        break;
    }
    default: break;
    }
}

// Shared by the dialogs that need no data handed over. The editor itself may be unloaded while the
// dialog runs, so callers must test their QPointer after this returns.
template <class T>
void frm메뉴설정::openDialog() {
    T* dialog = Form<T>();
    dialog->m_FirstActivated = true;
    RunMenuDialog(dialog);
    UnloadForm<T>();
}

// A number or a typed name is enough, so a new item that has only a name passes. Steps that need
// the number must check it themselves.
bool frm메뉴설정::chosenOrNamed() {
    if (!AN->text().isEmpty() || !상품명->text().isEmpty()) return true;
    MsgBox(QStringLiteral("메뉴가 선택되지 않았습니다!"));
    return false;
}

void frm메뉴설정::backdropOn() {
    picShadow->show();
    picShadow->raise();
    QCoreApplication::processEvents();
    QColor shade(100, 100, 100);
    // The copy is taken from the window itself, so it needs no shift for a caption bar.
    ShowShadow(picShadow, shade, 0, 0);
}

// Handling pending events lets the label appear before the caller starts its request. Other
// waiting events run at the same moment.
void frm메뉴설정::showWait() {
    picWait->raise();
    picWait->show();
    QCoreApplication::processEvents();
}

void frm메뉴설정::hideWait() { picWait->hide(); }

void frm메뉴설정::reloadMenus() {
    QPointer<frm메뉴설정> self(this);
    showWait();
    // The flag is a local, not the member, because the loader writes through the pointer while the
    // editor may be unloaded. It starts as false, so a load that never sets it counts as not
    // whole, and saveItem then refuses changes.
    bool whole = false;
    Read_메뉴(QStringLiteral("전체"), &whole);
    if (!self) return;
    m_menusWhole = whole;
    hideWait();
}

// Finds the tab by its text among the tabs now shown. A match on the third gives 2; with no match
// the result is 0, the first tab, so callers cannot tell the two cases of 0 apart.
int frm메뉴설정::currentCategoryTab() const {
    for (int i = 0; i < int(ssrMenuTitle.size()); ++i)
        if (ssrMenuTitle[i]->text() == sspMenuTitle->text()) return i;
    return 0;
}

void frm메뉴설정::focusName() {
    QCoreApplication::processEvents();
    상품명->setFocus();
}

void frm메뉴설정::refillCategoryList() {
    // Read before the clear, which would empty the current text.
    const QString remembered = 대분류->currentText();
    대분류->clear();
    // The box and this list are filled in step, so a position found in one is valid in the other.
    // With no categories both stay empty.
    m_logic.lists.categories.clear();
    const CategoryTable& categories = g_Catalogue.g_CategoryTable;
    if (categories.isEmpty()) return;
    for (const CategoryTable::Row& r : categories.rows()) {
        대분류->addItem(r[CategoryTable::Name]);
        m_logic.lists.categories << r[CategoryTable::Name];
    }
    // The choice is restored by name, because positions may have shifted. A category that was
    // renamed or removed gives -1 and falls back to the first entry.
    const int at = m_logic.lists.categories.indexOf(remembered);
    대분류->setCurrentIndex(at < 0 ? 0 : at);
    ComboDisplayNo2(this, 대분류, 20);
}

// Rebuilds the option rows from the five groups. readFields comes first so that showFields puts
// back what staff typed. False means a group failed, and the caller must not go on to save.
bool frm메뉴설정::rebuildOptionSummary() {
    SPR->setReDraw(false);
    readFields();
    QStringList rows;
    bool complete = true;
    // Stops at the first group that fails: if g = 2 fails, groups 3 and 4 are not tried. The rows
    // gathered until then are still shown.
    for (int g = 0; g < 5 && complete; ++g)
        complete = AppendOptionSummary(g, m_OptionMenu[g], rows, m_logic.f.writtenOptions[g]);
    m_logic.f.summary = rows;
    showFields();
    if (!complete) LogError(kCommandsObject, QStringLiteral("CMD_Click"), 9, 9, QStringLiteral("Subscript out of range"));
    return complete;
}

// ---- Item writes ----

bool frm메뉴설정::Save_메뉴등록() { return saveItem(false); }
bool frm메뉴설정::Save_메뉴수정() { return saveItem(true); }

// Serves both add and change. True means the command was dealt with, not that the item was saved:
// refusals, a "no" from staff and failed writes return true as well. False comes back only when
// the request body could not be built.
bool frm메뉴설정::saveItem(bool change) {
    const QString routine = change ? QStringLiteral("Save_메뉴수정") : QStringLiteral("Save_메뉴등록");
    // A change sends every field of the item back: after a load that failed or was cut it
    // would overwrite what the load lost (option groups, printers, texts).
    if (change && !(m_logic.loadedWhole && m_menusWhole)) {
        MsgBox(QStringLiteral("저장실패, 잠시후 다시 이용해주세요."));
        return true;
    }
    if (change && !m_logic.loadedNamed) {
        MsgBox(kNamelessMenuText);
        return true;
    }
    // Checked before the question and before readFields, so a refused number leaves the fields'
    // logic untouched.
    if (!typedNumbersKept()) return true;
    if (change && MsgBox(QStringLiteral("메뉴를 수정하시겠습니까?"), MsgIcon::None, MsgButtons::YesNo) != MsgResult::Yes)
        return true;
    readFields();
    MenuItemFields& f = m_logic.f;
    if (f.상품명.isEmpty()) {
        MsgBox(QStringLiteral("상품명이 빈 란입니다!"));
        return true;
    }
    PrepareItemForSave(f);
    int failedGroup = 0;
    // PrepareItemForSave must come first, as the body is built from the fields it leaves. The
    // controls are refilled afterwards whether or not a body came out, so staff see the fields as
    // they now stand.
    const std::optional<RequestBody> body = MenuItemBody(f, 대분류->currentText(), change, &failedGroup);
    showFields();
    if (!body) {
        // failedGroup counts from 1 and the logged name from 0: a value of 3 is logged as 옵션메뉴2.
        LogError(kCommandsObject, routine, 4, 9,
                 QStringLiteral("Subscript out of range (옵션메뉴") + QString::number(failedGroup - 1) + QLatin1Char(')'));
        return false;
    }
    // Left empty for a change, which is how the later steps know there is no new row to look for.
    std::function<bool(const MenuTable::Row&)> isSent;
    if (!change) {
        const QString category = 대분류->currentText();
        // Captures the item and category by value. The comparison runs after a reload, when the
        // fields or the box may hold something else, and it must still use what was sent.
        isSent = [f, category](const MenuTable::Row& row) { return MenuRowIsItem(row, f, category); };
    }
    return exchangeWrite(routine, change ? QStringLiteral("/Admin/menuaddedit.php") : QStringLiteral("/Admin/menuadd.php"),
                         *body, change ? QStringLiteral("수정에 실패했습니다!") : QStringLiteral("등록에 실패했습니다!"),
                         change ? QStringLiteral("수정") : QStringLiteral("등록"), isSent);
}

bool frm메뉴설정::typedNumbersKept() {
    // A disabled box is not typed into: it goes out as the item holds it.
    QList<QLineEdit*> boxes{가격};
    // The two optional boxes are checked under different conditions: the minimum count when its
    // box is enabled, the maximum when its check box is ticked. The price and both order
    // quantities are checked each time.
    if (최소갯수->isEnabled()) boxes << 최소갯수;
    if (최대수량사용->isChecked()) boxes << 최대수량;
    boxes << 첫주문수량 << 추가주문수량;
    return TypedNumbersOf(boxes);
}

bool frm메뉴설정::Save_메뉴삭제() {
    if (MsgBox(QStringLiteral("메뉴를 삭제하시겠습니까?"), MsgIcon::None, MsgButtons::YesNo) != MsgResult::Yes) return true;
    if (상품명->text().isEmpty()) {
        MsgBox(QStringLiteral("상품명이 빈 란입니다!"));
        return true;
    }
    return exchangeWrite(QStringLiteral("Save_메뉴삭제"), QStringLiteral("/Admin/menuadddelete.php"),
                         MenuDeleteBody(AN->text()), QStringLiteral("삭제에 실패했습니다!"), QStringLiteral("삭제"));
}

// Sends one item write and acts on its outcome: unknown reloads the tiles and keeps the fields,
// refused only tells staff, and success reloads and selects the category again. The result is true
// in each case, so it says nothing about success.
bool frm메뉴설정::exchangeWrite(const QString& routine, const QString& path, const RequestBody& body,
                                const QString& failure, const QString& command,
                                const std::function<bool(const MenuTable::Row&)>& isSent) {
    QPointer<frm메뉴설정> self(this);
    // Copied before the request, because a reload changes the shared table and a gained row can
    // only be found by comparing with the earlier rows.
    const QVector<MenuTable::Row> before = g_Catalogue.g_MenuTable.rows();
    showWait();
    const WriteOutcome outcome = MenuEditorWriteOutcome(routine, path, body);
    if (!self) return true;
    hideWait();
    if (outcome == WriteOutcome::Unknown) {
        // The item may exist (or be gone) already: staff see the tiles before they press again.
        reloadTilesKeepingFields(command, before, isSent);
        return true;
    }
    if (outcome == WriteOutcome::Refused) {
        // The fields keep what staff typed, so the command can simply be given again.
        MsgBox(failure);
        return true;
    }
    afterWrite();
    return true;
}

void frm메뉴설정::reloadTilesKeepingFields(const QString& command, const QVector<MenuTable::Row>& before,
                                           const std::function<bool(const MenuTable::Row&)>& isSent) {
    QPointer<frm메뉴설정> self(this);
    // Stays empty unless the write was an add. Its lambda holds references to this method's
    // arguments, so it may be called only while SettleWrite is running.
    std::function<bool()> added;
    if (isSent) added = [&] { return ListGainedRow(before, g_Catalogue.g_MenuTable.rows(), isSent); };
    const WriteOutcome settled = SettleWrite(this, WriteOutcome::Unknown,
                                             {UnknownWriteText(command, QStringLiteral("메뉴를")),
                                              [this] {
                                                  QPointer<frm메뉴설정> self(this);
                                                  reloadMenus();
                                                  if (!self) return;
                                                  // A delta of 0 redraws the current category without
                                                  // paging.
                                                  MenuDISP(sspMenuTitle->text(), 0);
                                                  focusName();
                                              },
                                              {}, MsgIcon::None, added});
    if (!self) return;
    const QString item = AN->text();
    // A new item has no number and so never counts as gone. For a numbered one, absence from the
    // reloaded rows means there is nothing left to edit.
    const bool gone = !item.isEmpty() && !MenuRowsHoldItem(g_Catalogue.g_MenuTable.rows(), item);
    // If the write is still unsettled and the item still exists, the typed fields stay for another
    // try.
    if (settled != WriteOutcome::Done && !gone) return;
    // As after a success, but for the reload already made.
    ssrMenuTitle_Click(currentCategoryTab());
    if (self) focusName();
}

// The reload has to come before the tab click, which then works on the new rows.
void frm메뉴설정::afterWrite() {
    QPointer<frm메뉴설정> self(this);
    reloadMenus();
    if (!self) return;
    ssrMenuTitle_Click(currentCategoryTab());
    focusName();
}

bool frm메뉴설정::대분류프린터_설정() {
    // The category sent is taken from the title's tag, not from its visible text.
    const QString category = sspMenuTitle->tag;
    if (category.isEmpty()) {
        MsgBox(QStringLiteral("'대분류'가 지정되지 않았습니다!"));
        return false;
    }
    QPointer<frm메뉴설정> self(this);
    showWait();
    const WriteOutcome outcome =
        MenuEditorWriteOutcome(QStringLiteral("대분류프린터_설정"), QStringLiteral("/Admin/categoryeditprint.php"),
                               CategoryPrinterBody(category, {대분류프린터[0]->currentText(), 대분류프린터[1]->currentText(),
                                                              대분류프린터[2]->currentText()}));
    if (!self) return false;
    hideWait();
    if (outcome == WriteOutcome::Unknown) {
        // No row test is passed: a printer write adds no menu row that could prove it arrived, so
        // the tiles are reloaded and false is returned.
        reloadTilesKeepingFields(QStringLiteral("저장"));
        return false;
    }
    if (outcome == WriteOutcome::Refused) {
        // The boxes keep their printers for another try.
        MsgBox(QStringLiteral("저장실패, 잠시후 다시 이용해주세요."));
        return false;
    }
    afterWrite();
    return true;
}

// ---- Pictures ----

void frm메뉴설정::setPictureCommands(bool choose, bool upload, bool remove) {
    // The states are kept in the fields as well as on the buttons, so restorePictureCommands can
    // bring them back after CMD_Click has disabled the pressed one.
    m_logic.f.cmd9 = choose;
    m_logic.f.cmd10 = upload;
    m_logic.f.cmd12 = remove;
    CMD[9]->setEnabled(choose);
    CMD[10]->setEnabled(upload);
    CMD[12]->setEnabled(remove);
}

// The states the loaded item gave them: a command that changed nothing leaves them so.
void frm메뉴설정::restorePictureCommands() {
    setPictureCommands(m_logic.f.cmd9, m_logic.f.cmd10, m_logic.f.cmd12);
}

void frm메뉴설정::이미지_불러오기() { preparePicture(false); }
void frm메뉴설정::기본이미지_설정() { preparePicture(true); }

// Chooses a file, prepares it, writes two local files and uploads one, for the item or for the
// store's default. The steps stop at the first failure, so nothing is uploaded unless the local
// files were written.
void frm메뉴설정::preparePicture(bool storeDefault) {
    const QString routine = storeDefault ? QStringLiteral("기본이미지_설정") : QStringLiteral("이미지_불러오기");
    // The number names local files and the upload: digits only.
    const QString number = storeDefault ? g_Shell.g_StoreNo : AN->text();
    if (!IsNumberName(number)) {
        LogError(kCommandsObject, routine, 1, 5, QStringLiteral("번호가 올바르지 않습니다: ") + number);
        restorePictureCommands();
        return;
    }
    QPointer<frm메뉴설정> self(this);
    // Stays set through the file dialog and the upload. Each later return with the editor still
    // loaded has to clear it.
    m_EventPrevent = true;
    const QString path = AskOpenFileName(this, {QStringLiteral("[열기] 400x267 PNG, JPG 파일"),
                                                storeDefault ? QStringLiteral("이미지파일|*.png;*.jpg;")
                                                             : QStringLiteral("이미지파일|*.png;*.jpg; ")});
    if (!self) return;
    // A cancelled dialog gives an empty path, so the path chosen earlier is dropped here too.
    txt이미지_Tag = path;
    const QImage picture = PreparePicture(path);
    if (picture.isNull()) {
        // A cancelled choice or a file that is no picture: nothing is written, sent or reused.
        if (!path.isEmpty())
            LogError(kCommandsObject, routine, 5, PictureErrors::LoadFailed, QStringLiteral("Error loading picture ") + path);
        restorePictureCommands();
        m_EventPrevent = false;
        return;
    }
    // Only an item's picture is previewed and noted in the fields; setting the store default
    // leaves the shown item alone.
    if (!storeDefault) {
        LoadPictureGdipFitTwips(path, img이미지);
        m_logic.f.picture = path;
        m_shownPicture = path;
    }
    const QString folder = g_Shell.g_MenuImageFolder;
    QDir().mkpath(folder);
    // Item 120 gets 120_s.png and 120.png. The first is the one uploaded, and uploadItemPicture
    // builds the same name by itself, so a change here must be made there too.
    const QString jpeg = storeDefault ? QStringLiteral("defaults.png") : number + QStringLiteral("_s.png");
    const QString png = storeDefault ? QStringLiteral("default.png") : number + QStringLiteral(".png");
    if (!WritePreparedPicture(picture, folder, jpeg, png)) {
        restorePictureCommands();
        m_EventPrevent = false;
        return;
    }
    if (storeDefault) {
        const std::optional<ServerReply> reply = uploadPicture(JoinPath(folder, jpeg), number + QStringLiteral("_default.png"));
        if (!self) return;
        const WriteOutcome outcome = MenuPictureUploadOutcome(reply);
        // The store's default picture has no check of its own: staff are told, nothing is sent again.
        if (outcome == WriteOutcome::Unknown)
            SettleWrite(this, outcome, {QStringLiteral("등록 결과를 확인하지 못했습니다."), {}});
        else if (reply && outcome == WriteOutcome::Refused)
            MsgBox(QStringLiteral("등록에 실패했습니다!"));
    } else {
        uploadItemPicture(number);
        if (!self) return;
    }
    // The flag stays set for this pause as well, and the editor may be gone when it ends, hence
    // the test before clearing it.
    DelayMs(200);
    if (!self) return;
    m_EventPrevent = false;
}

std::optional<ServerReply> frm메뉴설정::uploadPicture(const QString& localPath, const QString& fileName) {
    QPointer<frm메뉴설정> self(this);
    // The callback switches the wait label and carries its own QPointer, as the editor may be
    // unloaded before the last call.
    return UploadMenuPicture(localPath, fileName, [this, self](bool on) {
        if (!self) return;
        if (on)
            showWait();
        else
            hideWait();
    });
}

void frm메뉴설정::uploadItemPicture(const QString& number) {
    // Command 10 comes here straight from the item's number, without the check in preparePicture,
    // so it is made again before the number goes into file names.
    if (!IsNumberName(number)) {
        LogError(kCommandsObject, QStringLiteral("UploadImage"), 1, 5, QStringLiteral("번호가 올바르지 않습니다: ") + number);
        restorePictureCommands();
        return;
    }
    QPointer<frm메뉴설정> self(this);
    // The local 120_s.png is stored on the server as 120.png.
    const std::optional<ServerReply> reply =
        uploadPicture(JoinPath(g_Shell.g_MenuImageFolder, number + QStringLiteral("_s.png")), number + QStringLiteral(".png"));
    if (!self) return;
    const WriteOutcome outcome = MenuPictureUploadOutcome(reply);
    bool onServer = outcome == WriteOutcome::Done;
    // After an unknown outcome the server is asked whether it holds the picture, and the
    // commands follow its answer.
    const auto recheck = [&] {
        showWait();
        // Only a clear yes counts. Any other answer leaves onServer false, so the upload command
        // stays available.
        onServer = MenuExistCheck(static_cast<qint32>(ToNumber(number)));
        if (self) hideWait();
    };
    // No reply: the file could not be read and nothing was sent; its error line says so.
    SettleWrite(this, outcome,
                {UnknownWriteText(QStringLiteral("등록"), QStringLiteral("그림 상태를")), recheck,
                 reply ? QStringLiteral("등록에 실패했습니다!") : QString()});
    if (!self) return;
    if (onServer) {
        // With a picture on the server only delete is offered; it has to be removed before another
        // can be chosen or sent.
        setPictureCommands(false, false, true);
        return;
    }
    // The prepared files stay, and "서버로 업로드" can send them again.
    setPictureCommands(true, true, m_logic.f.cmd12);
}

// Returns "True" when the server replied at all, whatever the reply says, and an empty string when
// there was no reply.
QString frm메뉴설정::UploadImage(const QString& localPath, const QString& fileName) {
    return uploadPicture(localPath, fileName) ? QStringLiteral("True") : QString();
}

bool frm메뉴설정::이미지_삭제() {
    const QString number = AN->text();
    // Even a "no" must restore the commands, because CMD_Click has already disabled the delete
    // button and does not enable it again.
    if (MsgBox(QStringLiteral("이미지를 삭제하시겠습니까?"), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes) {
        restorePictureCommands();
        return true;
    }
    if (!IsNumberName(number)) {
        LogError(kCommandsObject, QStringLiteral("이미지_삭제"), 3, 5, QStringLiteral("번호가 올바르지 않습니다: ") + number);
        restorePictureCommands();
        return true;
    }
    QPointer<frm메뉴설정> self(this);
    showWait();
    const WriteOutcome outcome = DeleteServerMenuPicture(number);
    if (!self) return true;
    hideWait();
    bool gone = outcome == WriteOutcome::Done;
    // After an unknown outcome the server is asked whether it still holds the picture.
    const auto recheck = [&] {
        showWait();
        // The reverse of the upload's check: only a clear no counts as deleted. Any other answer
        // keeps the local files and the delete command.
        gone = CheckMenuPicture(static_cast<qint32>(ToNumber(number))) == PictureOnServer::No;
        if (self) hideWait();
    };
    SettleWrite(this, outcome,
                {UnknownWriteText(QStringLiteral("삭제"), QStringLiteral("그림 상태를")), recheck,
                 QStringLiteral("삭제에 실패했습니다!")});
    if (!self) return true;
    if (!gone) {
        // The files and the commands stay as they were.
        restorePictureCommands();
        return true;
    }
    // Typed edits are read in first; otherwise showFields would overwrite them with older values
    // when it shows the cleared picture.
    readFields();
    m_logic.f.txt이미지.clear();
    m_logic.f.picture.clear();
    txt이미지_Tag.clear();
    showFields();
    // Local copies go only after the server's picture is known to be gone, so a failed delete
    // loses nothing here.
    DeleteLocalMenuPictures(g_Shell.g_MenuImageFolder, number);
    setPictureCommands(true, true, false);
    return true;
}

void frm메뉴설정::서버이미지_불러오기() {
    QPointer<frm메뉴설정> self(this);
    // The same guard as in uploadPicture: the callback may come after the editor has been
    // unloaded, and then it does nothing.
    DownloadAllMenuPictures([this, self](bool on) {
        if (!self) return;
        if (on)
            showWait();
        else
            hideWait();
    });
}

bool frm메뉴설정::MenuExistCheck(qint32 number) { return CheckMenuPicture(number) == PictureOnServer::Yes; }
