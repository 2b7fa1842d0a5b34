/*
 * Opens the points dialog over the fake server and turns what its widgets show into plain values a
 * test can compare. A test calls open() first, since lookUp() and the readers dereference the
 * dialog unchecked. lookUp() then drives the dialog through its own button, and the readers report
 * the combo, list, selection and logs.
 */
#pragma once
#include "common/log.h"
#include "fake_server/endpoints_points.h"
#include "points/ui/frm_member_saving_use.h"
#include "points/ui/points_panel.h"
#include "support/fake_server_folder.h"
#include "support/question_hook_box.h"
#include "support/settled_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

#include <string>

inline const std::string kLookup = "/program/SearchMember1Detail6.php";

// The points dialog opened over the fake server as the takeout detail dialog opens it.
class MemberPointsDialog : public FakeServerFolder {
protected:
    // The dialog goes before the base fixture is torn down; deleting a null pointer is harmless,
    // so a test need not open one.
    void TearDown() override {
        delete dialog;
        FakeServerFolder::TearDown();
    }
    // Opens the dialog as the takeout detail dialog does and lets its first activation run.
    void open(const QString& phone, QWidget* over = nullptr, const QString& total = QStringLiteral("22,000")) {
        delete dialog;
        dialog = new frmMemberSavingUSE(QStringLiteral("포장"), over);
        // Set before show(), because the wait below ends when the flag is cleared or the dialog is
        // gone.
        dialog->m_FirstActivated = true;
        dialog->Label29->setText(QStringLiteral("포장"));
        dialog->txt번호->setText(phone);
        dialog->txt금액->setText(total);
        dialog->Label27->setText(QStringLiteral("0"));
        dialog->show();
        PumpUntil([this] { return !dialog || !dialog->m_FirstActivated; });
    }
    void lookUp(const QString& phone) {
        dialog->txt번호->setText(phone);
        QTest::mouseClick(dialog->CMD[0], Qt::LeftButton);
    }
    QStringList comboItems() const {
        QStringList items;
        for (int i = 0; i < dialog->Combo1->count(); ++i) items << dialog->Combo1->itemText(i);
        return items;
    }
    QStringList listed() const {
        QStringList rows;
        for (int i = 0; i < dialog->L2View->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = dialog->L2View->topLevelItem(i);
            rows << item->text(0) + '/' + item->text(1) + '/' + item->text(2);
        }
        return rows;
    }
    // Gives -1 both for no selection and for several rows.
    int selectedRow() const {
        const QList<QTreeWidgetItem*> s = dialog->L2View->selectedItems();
        return s.size() == 1 ? dialog->L2View->indexOfTopLevelItem(s.front()) : -1;
    }
    // Flushes first so that pending lines are in the file; one that cannot be opened reads as
    // empty.
    QString logText(const QString& channel) const {
        FlushLogs();
        QFile f(LogFilePath(channel));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString mainLog() const { return logText(QString()); }

    ScopedMessageBox boxes;
    // Becomes null if a parent or the dialog itself destroys it, which prevents a second delete.
    QPointer<frmMemberSavingUSE> dialog;
};
