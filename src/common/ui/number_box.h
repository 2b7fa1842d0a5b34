#pragma once
#include "common/text_utils.h"

#include <QList>
#include <QString>

#include <optional>

class QLineEdit;

// A box where staff type an amount, a price, a rate or a count. Such a box is read by the one
// rule for typed numbers (ReadTypedNumber) when its number is about to be used or sent.

// Makes box a number box of the rule and remembers the text the program puts into it (a load,
// a reset) as its value: a refused number puts that text back. label is the box's name on
// the window, as the refusal names it.
void MakeNumberBox(QLineEdit* box, const QString& label, const TypedNumberRule& rule = {});

// The name a refusal gives the box (empty for a box made without one).
QString NumberBoxLabel(const QLineEdit* box);

// What staff are told when a box refuses what they typed: "<label>: 숫자만 입력해주세요.".
QString NumberRefusedText(const QString& label);

// Whether MakeNumberBox made the box a number box.
bool IsNumberBox(const QLineEdit* box);

// The number typed into a number box ("3,000" gives 3000). When it keeps the rule the text
// stays as typed and becomes the box's value; otherwise the box gets its previous value back,
// the refusal naming the box is shown, the box gets the focus and the result is nullopt:
// nothing may be sent. Only what staff typed is read: a box that still holds what the program
// put in (a load, a reset) is taken as it is, its number or 0 for a text that is none (an
// empty box, or a non-number the server holds), and its request sends that text back as it
// came (NumberBoxText).
std::optional<double> TypedNumberOf(QLineEdit* box);

// What a request sends for a number box that TypedNumberOf took: the number in plain digits
// ("3,000" goes as "3000"), or the text of a box left empty or holding a non-number that the
// program put in and staff left alone.
QString NumberBoxText(const QLineEdit* box);

// Whether several boxes each hold a number by their rule, read in order; false at the first
// one refused (one message).
bool TypedNumbersOf(const QList<QLineEdit*>& boxes);
