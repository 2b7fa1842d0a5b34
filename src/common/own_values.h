#pragma once
#include <QString>
#include <QStringList>

// Texts staff typed into an order this program registered, as the server writes them back. A
// text that holds a field's closing marker ("]memo") or a tag ("</menurzzs>") would shape the
// reply it stands in, as a customer's would, though it is only what staff typed: the program sent
// it and knows it. Where such a text stands whole as a field's value in a reply of that order (or
// in a list read for that registration), the reply is read with it plain: its brackets and angle
// brackets stand there as their full-width twins, which no reading takes for a marker, and a value
// read back is given its own characters again. A value that merely holds the text, or a field
// that holds it among more, is left as it stands: only the text the server wrote for that field.

// Whether a text could shape a reply it stands in as a value.
bool ValueMayShape(const QString& value);
// Of the texts, those that could (each once).
QStringList ValuesThatMayShape(const QStringList& values);
// The reply with each field whose whole value is one of the texts read plain.
QString WithOwnValuesPlain(const QString& reply, const QStringList& ownValues);
// A value (or a cell made of values) read from such a reply, each text back as it was typed.
QString OwnValuesRestored(const QString& value, const QStringList& ownValues);
