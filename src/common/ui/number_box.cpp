#include "common/ui/number_box.h"

#include "common/message_box.h"

#include <QLineEdit>
#include <QPointer>

#include <utility>

namespace {

// Rides on the box as its child: the rule and the value the box had before staff typed.
class NumberBoxValue : public QObject {
public:
    NumberBoxValue(QLineEdit* box, const TypedNumberRule& rule, const QString& value, const QString& label)
        : QObject(box), m_rule(rule), m_value(value), m_label(label) {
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
    const QString& label() const { return m_label; }
    void accept(const QString& text) { m_value = text; }
    void setRule(const TypedNumberRule& rule, const QString& label) {
        m_rule = rule;
        m_label = label;
    }

private:
    TypedNumberRule m_rule;
    QString m_value;
    QString m_label;
    bool m_typing = false;
};

NumberBoxValue* numberBoxValue(const QLineEdit* box) {
    return box->findChild<NumberBoxValue*>(QStringLiteral("kvNumberBoxValue"), Qt::FindDirectChildrenOnly);
}

// The box holds what the program put in: staff typed nothing, or typed it back.
bool untouched(const QLineEdit* box, const NumberBoxValue* value) { return box->text() == value->value(); }

}  // namespace

void MakeNumberBox(QLineEdit* box, const QString& label, const TypedNumberRule& rule) {
    if (!box) return;
    if (NumberBoxValue* v = numberBoxValue(box))
        v->setRule(rule, label);
    else
        new NumberBoxValue(box, rule, box->text(), label);
}

QString NumberBoxLabel(const QLineEdit* box) {
    const NumberBoxValue* value = box ? numberBoxValue(box) : nullptr;
    return value ? value->label() : QString();
}

QString NumberRefusedText(const QString& label) {
    return label.isEmpty() ? kTypedNumberRefused : label + QStringLiteral(": ") + kTypedNumberRefused;
}

bool IsNumberBox(const QLineEdit* box) { return box && numberBoxValue(box); }

std::optional<double> TypedNumberOf(QLineEdit* box) {
    if (!box) return std::nullopt;
    NumberBoxValue* value = numberBoxValue(box);
    // A box never made a number box has no value the program put in: what it holds now was
    // typed, and a refused number must not come back as its own previous value.
    if (!value) value = new NumberBoxValue(box, {}, QString(), QString());
    const std::optional<double> n = ReadTypedNumber(box->text(), value->rule());
    // A value the program put in goes back as it came, whatever the server keeps there: a
    // page whose store holds a non-number in one box can still be saved with it untouched.
    if (untouched(box, value)) return n.value_or(0.0);
    if (n) {
        // What staff typed stays as they typed it, and is the box's value from now on.
        box->setModified(false);
        value->accept(box->text());
        return n;
    }
    QPointer<QLineEdit> alive(box);
    box->setText(value->value());
    box->setModified(false);
    MsgBox(NumberRefusedText(value->label()));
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
