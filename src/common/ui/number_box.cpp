#include "common/ui/number_box.h"

#include "common/message_box.h"

#include <QLineEdit>
#include <QPointer>

#include <utility>

namespace {

// Rides on the box as its child: the rule and the value the box had before staff typed.
class NumberBoxValue : public QObject {
public:
    NumberBoxValue(QLineEdit* box, const TypedNumberRule& rule, const QString& value)
        : QObject(box), m_rule(rule), m_value(value) {
        setObjectName(QStringLiteral("kvNumberBoxValue"));
        // Text put in by the program (a load, a reset, clear()) is the box's value; what staff
        // type is announced as edited first.
        QObject::connect(box, &QLineEdit::textEdited, this, [this] { m_typing = true; });
        QObject::connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (!std::exchange(m_typing, false)) m_value = text;
        });
    }
    const TypedNumberRule& rule() const { return m_rule; }
    const QString& value() const { return m_value; }
    void accept(const QString& text) { m_value = text; }
    void setRule(const TypedNumberRule& rule) { m_rule = rule; }

private:
    TypedNumberRule m_rule;
    QString m_value;
    bool m_typing = false;
};

NumberBoxValue* numberBoxValue(const QLineEdit* box) {
    return box->findChild<NumberBoxValue*>(QStringLiteral("kvNumberBoxValue"), Qt::FindDirectChildrenOnly);
}

// Nothing was typed where the program left the box empty.
bool leftEmpty(const QLineEdit* box, const NumberBoxValue* value) {
    return box->text().isEmpty() && value->value().isEmpty();
}

}  // namespace

void MakeNumberBox(QLineEdit* box, const TypedNumberRule& rule) {
    if (!box) return;
    if (NumberBoxValue* v = numberBoxValue(box))
        v->setRule(rule);
    else
        new NumberBoxValue(box, rule, box->text());
}

bool IsNumberBox(const QLineEdit* box) { return box && numberBoxValue(box); }

std::optional<double> TypedNumberOf(QLineEdit* box) {
    if (!box) return std::nullopt;
    NumberBoxValue* value = numberBoxValue(box);
    // A box never made a number box has no value the program put in: what it holds now was
    // typed, and a refused number must not come back as its own previous value.
    if (!value) value = new NumberBoxValue(box, {}, QString());
    if (leftEmpty(box, value)) return 0.0;
    const std::optional<double> n = ReadTypedNumber(box->text(), value->rule());
    if (n) {
        // What staff typed stays as they typed it, and is the box's value from now on.
        box->setModified(false);
        value->accept(box->text());
        return n;
    }
    QPointer<QLineEdit> alive(box);
    box->setText(value->value());
    box->setModified(false);
    MsgBox(kTypedNumberRefused);
    if (alive) alive->setFocus();
    return std::nullopt;
}

QString NumberBoxText(const QLineEdit* box) {
    if (!box) return QString();
    const NumberBoxValue* value = numberBoxValue(box);
    const TypedNumberRule rule = value ? value->rule() : TypedNumberRule{};
    if (box->text().isEmpty()) return QString();
    const std::optional<double> n = ReadTypedNumber(box->text(), rule);
    return n ? TypedNumberText(*n) : box->text();
}

bool TypedNumbersOf(const QList<QLineEdit*>& boxes) {
    for (QLineEdit* box : boxes)
        if (!TypedNumberOf(box)) return false;
    return true;
}
