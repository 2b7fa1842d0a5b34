#pragma once
#include "common/text_utils.h"

#include <QList>
#include <QString>

#include <optional>

class QLineEdit;

// A box where staff type an amount, a price, a rate or a count. Such a box is read by the one
// rule for typed numbers (ReadTypedNumber) when its number is about to be used or sent.

// Makes box a number box of the rule and remembers the text the program puts into it (a load,
// a reset) as its value: a refused number puts that text back.
void MakeNumberBox(QLineEdit* box, const TypedNumberRule& rule = {});

// Whether MakeNumberBox made the box a number box.
bool IsNumberBox(const QLineEdit* box);

// The number typed into a number box ("3,000" gives 3000). When it keeps the rule the text
// stays as typed and becomes the box's value; otherwise the box gets its previous value back,
// "숫자만 입력해주세요." is shown and the result is nullopt: nothing may be sent. A box that the
// program left empty (a load that brought no value) and staff left alone holds nothing typed:
// it reads as 0, and its request sends what it sends for an empty box (NumberBoxText).
std::optional<double> TypedNumberOf(QLineEdit* box);

// What a request sends for a number box that TypedNumberOf took: the number in plain digits
// ("3,000" goes as "3000"), or the empty text of a box left empty.
QString NumberBoxText(const QLineEdit* box);

// Whether several boxes each hold a number by their rule, read in order; false at the first
// one refused (one message).
bool TypedNumbersOf(const QList<QLineEdit*>& boxes);
