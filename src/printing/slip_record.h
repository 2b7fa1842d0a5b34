#pragma once
#include <QDate>
#include <QString>

#include <optional>

// What says that a slip of the pollers was queued, and which slip number an order was given,
// beside the print-once database: the record, and the job files themselves.
//
// The record is one text file per day ("yyMMdd") in the print-job folder's "record" folder,
// only ever appended to: the slips the pollers queued (their job names) and the slip numbers
// given out. Every line ends with CR LF; a line without its end (a crash or a power cut in
// the middle of writing it) is never read, and the next append drops it first, so the file
// holds whole lines only. Each append is on the disk before it returns. Files older than
// SlipRecordDays are deleted at start; the pollers look back less far than that.
//
// The job files, queued and in "done", are kept as long: the name of an automatic slip's job
// names its slip, and a job that printed names its order's slip number in a line of its own.
// A staff print's job file says so in a line after its "IN" line; it never stands in for the
// pollers' slip. A job file of an earlier version carries no such line and counts as the
// pollers', as every job file counted before.
//
// Read once per folder and run: a job file of the pollers that the record lacks (the first
// start with a record, a crash between the job file and its line, a record day file lost) is
// written into the record then. A record that cannot be read or written is told on the
// status line; the job files and the database guard the slips meanwhile.

inline constexpr int SlipRecordDays = 8;

// The line a staff print's job file holds after its "IN" line.
QString StaffJobMark();
// Whether the job of that name (queued, or done meanwhile) is a staff print.
bool StaffJobFile(const QString& jobFolder, const QString& name);

// Reads the record and the job files of that folder now, when they are not read yet: callers
// that then hold the print-once database's write transaction look them up without any file read.
void LoadSlipWitnesses(const QString& jobFolder);
// At start: the thousands of job files of a busy week are read on a lane of their own, so no
// poll, acceptance or print waits on those reads. Until they are read, SlipWitnessesReady says
// no: the slips wait for them, and nothing else does.
// Once read, the line kWitnessesReadLine goes to the "_Load" log.
void LoadSlipWitnessesInBackground(const QString& jobFolder);
extern const QString kWitnessesReadLine;
// Whether the witnesses of that folder can be looked up without waiting: read already, or read
// now when no reading in the background was started.
bool SlipWitnessesReady(const QString& jobFolder);

// Whether the pollers queued that slip (SlipJobKey) within the record's days: the record says
// so, or a job file of the pollers for it is queued or done.
bool AutomaticSlipRecorded(const QString& jobFolder, const QString& slipKey);
// Notes the job of an automatic slip once its job file is written (a slip whose file could not
// be written is not in the record, so a later poll may queue it). False when the line could not
// be written; the slip is then still known for the rest of the run.
bool RecordAutomaticSlipJob(const QString& jobFolder, const QString& jobName);

// The record's lines of an automatic slip's job and of a slip number given out, for
// AppendSlipRecordLines: many lines of one poll go to the disk with one sync.
QString AutomaticSlipJobRecordLine(const QString& jobName);
QString SlipNumberRecordLine(int orderType, const QString& orderNo, const QString& day, int number);
// False when the lines are not on the disk: they stay owed and go first with the next append
// that can be written; they count for the run meanwhile.
bool AppendSlipRecordLines(const QString& jobFolder, const QStringList& lines);
// Only the lines still owed; true when none are left.
bool AppendOwedSlipRecordLines(const QString& jobFolder);

struct RecordedSlipNumber {
    QString day;  // "yyyy-MM-dd", the day the number belongs to
    int number = 0;
};
// The number the order of that type was given, when the record or a printed job has it.
std::optional<RecordedSlipNumber> RecordedSlipNumberOf(const QString& jobFolder, int orderType, const QString& orderNo);
// The highest number given to an order of that type on that day ("yyyy-MM-dd"), by the record
// or on a printed job; 0 for none.
int HighestRecordedSlipNumber(const QString& jobFolder, const QString& day, int orderType);
void RecordSlipNumber(const QString& jobFolder, int orderType, const QString& orderNo, const QString& day, int number);

// While a job prints on this thread, the slip number its order is given (NoteSlipNumberOfJob,
// called once the number is stored) goes into its job file, on the disk before the slip goes
// to a printer.
class JobSlipNumberScope {
public:
    JobSlipNumberScope(const QString& jobFolder, const QString& jobName, int orderType, const QString& orderNo);
    ~JobSlipNumberScope();
    JobSlipNumberScope(const JobSlipNumberScope&) = delete;
    JobSlipNumberScope& operator=(const JobSlipNumberScope&) = delete;

private:
    friend void NoteSlipNumberOfJob(int orderType, const QString& orderNo, const QString& day, int number);
    QString m_folder;
    QString m_name;
    int m_orderType;
    QString m_orderNo;
    QString m_noted;  // the number line written so far
    JobSlipNumberScope* m_outer;
};
void NoteSlipNumberOfJob(int orderType, const QString& orderNo, const QString& day, int number);

// Deletes the record's files of days before today - SlipRecordDays.
void ThinSlipRecord(const QString& jobFolder, const QDate& today);
