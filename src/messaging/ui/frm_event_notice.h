#pragma once
#include "common/ui/child_form.h"
#include "messaging/event_notice.h"

#include <QList>

class Grid;
class PictureButton;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// The store's events and notices: the list by kind, an editor beside it for a new entry or
// the one loaded from the list ("→"), the entry's picture chosen from a file, and saving or
// deleting the entry on the server with the picture uploaded under the entry's number. No
// window of the program opens it: an opener creates it in the main window's child area, sets
// m_FirstActivated and shows it; the first activation loads the list. Logic:
// messaging/event_notice.h. (No Q_OBJECT: the meta-object compiler does not take Korean names.)
class frm이벤트공지 : public ChildForm {
public:
    explicit frm이벤트공지(QWidget* parent = nullptr);

    QList<QRadioButton*> opt선택;  // 0 "전체", 1 "이벤트", 2 "공지"
    QList<PictureButton*> CMD;     // 0 "검색 하기" ... 6 the entry's "삭 제"
    Grid* SPR;
    QList<QFrame*> BD;
    QLabel* lbl종류;
    QPlainTextEdit* txt제목;
    QRadioButton* opt상태1;
    QRadioButton* opt상태2;
    QRadioButton* opt상태3;
    QDateEdit* 기간1;
    QDateEdit* 기간2;
    QCheckBox* chk무기한;
    QPlainTextEdit* txt내용;
    QRadioButton* opt위치1;
    QRadioButton* opt위치2;
    QLineEdit* txt이미지;
    QWidget* picWait;

    void CMD_Click(int index);
    void SPR_Click(int col, int row);
    bool Load_검색결과();
    bool Load_이벤트(const QString& number);
    void Clear_이벤트();
    void Open_이미지();
    void Clear_이미지();
    bool Save_이벤트();
    bool Delete_이벤트();

    // What a save reads from the editor, with the picture path and the loaded entry's number.
    EventEditorValues editorValues() const;
    const QString& imagePath() const { return m_ImagePath; }
    const QString& eventNo() const { return m_EventNo; }

protected:
    void firstActivation() override;

private:
    bool Func_ReadSkin();
    std::optional<WriteOutcome> UploadImage(const EventUpload& upload);
    QButtonGroup* m_kindGroup;
    QButtonGroup* m_stateGroup;
    QString m_ImagePath;
    QString m_EventNo;
    bool m_entryWhole = false;  // the entry shown came whole from its load
};
