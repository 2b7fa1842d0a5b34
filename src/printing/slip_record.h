#pragma once
#include <QDate>
#include <QString>

#include <optional>

// The record of the automatic slips, kept apart from the job files and from the print-once
// database: one text file per day ("yyMMdd") in the print-job folder's "record" folder,
// only ever appended to. It holds the slips the pollers queued and the slip numbers given
// out, so neither the thinning of the finished jobs nor a print-once database made anew lets
// a poll queue a slip twice or give a day's number to a second order. Staff prints are not
// in it: a reprint never stands in for the automatic slip. Files older than
// SlipRecordDays are deleted at start; the pollers look back less far than that.
//
// A folder without a record yet (the first start of this version) takes the slips of the
// jobs queued and finished so far as its start, whoever queued them.

inline constexpr int SlipRecordDays = 8;

// Whether the pollers queued that slip (SlipJobKey) within the record's days.
bool AutomaticSlipRecorded(const QString& jobFolder, const QString& slipKey);
// Notes the job of an automatic slip once its job file is written (a slip whose file could not
// be written is not in the record, so a later poll may queue it). False when the line could not
// be written (logged); the slip is then still known for the rest of the run.
bool RecordAutomaticSlipJob(const QString& jobFolder, const QString& jobName);

struct RecordedSlipNumber {
    QString day;  // "yyyy-MM-dd", the day the number belongs to
    int number = 0;
};
// The number the order of that type was given, when the record has it.
std::optional<RecordedSlipNumber> RecordedSlipNumberOf(const QString& jobFolder, int orderType, const QString& orderNo);
// The highest number given to an order of that type on that day ("yyyy-MM-dd"); 0 for none.
int HighestRecordedSlipNumber(const QString& jobFolder, const QString& day, int orderType);
void RecordSlipNumber(const QString& jobFolder, int orderType, const QString& orderNo, const QString& day, int number);

// Deletes the record's files of days before today - SlipRecordDays.
void ThinSlipRecord(const QString& jobFolder, const QDate& today);
