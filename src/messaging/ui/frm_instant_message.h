#pragma once
#include "common/server_request.h"
#include "common/ui/child_form.h"

#include <QList>

#include <functional>
#include <optional>

class PictureButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The instant message: a number entered on the keypad (or typed), a message built from one
// of the four stored texts and the store's order link, sent once. Opened modally from top
// button 9; its first activation asks the server for the order link. Logic:
// messaging/instant_message.h. (No Q_OBJECT: the meta-object compiler does not take Korean
// names, and the window adds no signals.)
class frm즉시문자 : public ModalForm {
public:
    explicit frm즉시문자(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QLabel* lblTerminate;
    QLabel* lblInfo;
    QLineEdit* txt주문코드;
    QList<QPlainTextEdit*> txt문자N;  // txt문자1 to txt문자4, index 0 to 3
    QLineEdit* txt보낼번호;
    QPlainTextEdit* txt문자;
    QList<PictureButton*> CMD;   // 0 "저 장", 1 "보 내 기", 2 to 5 "▶"
    QList<PictureButton*> CMD2;  // 0 to 9 the digits, 10 "010", 11 "←"
    QWidget* picWait;

    void CMD_Click(int index);
    void CMD2_Click(int index);
    bool Send_문자();
    bool Load_설정();

protected:
    void firstActivation() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Posts behind the wait picture; nothing when the window is already waiting or was closed
    // meanwhile.
    std::optional<ServerReply> behindWait(const std::function<ServerReply()>& post);
    // Runs the work behind the wait picture; false when the window was already waiting or was
    // closed meanwhile.
    bool waitFor(const std::function<void()>& work);
};
