#pragma once
#include "printing/slip_timing.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The print-once guard and the daily slip numbers, kept in table a_order of VolnA.mdb in
// the program folder (an SQLite file, made with its table when it is missing). Each thread
// keeps its own connection for the run, in write-ahead-log mode; the reset closes the
// resetting thread's and has the others opened anew at their next use. A call's writes
// are one transaction, or a SlipQueueBatch's. Order type 0 is takeout, 1 delivery; slip
// kind 0 the kitchen order sheet, 1 the bill.

// The order number as the guard, the job file's name and the spool reader all see it:
// decimal digits without leading zeros ("0123" is "123", "000" is "0"). Empty when the
// text is not all digits; such an order is logged and skipped by its callers.
QString SlipOrderNumber(const QString& orderNo);
// SlipOrderNumber, with a log line naming the routine when the number is not all digits.
QString CheckedSlipOrderNumber(const QString& routine, const QString& orderNo);

// The order's slip number as decimal text, assigned on the first call for the order and
// type: one higher than the highest of that type on the day the order was first seen, by
// the table, the record and the printed jobs' files (slip_record.h), so numbering restarts
// each day, both slips of an order share it and no number of the day goes to a second order
// whichever of them is lost. While a job prints, the number goes into its file. Empty text when
// the database cannot be read or written.
QString Get_PaperNum(int orderType, const QString& orderNo);

// True: this slip of this order was queued before, do not queue it. False: queue it
// now; it is already marked as queued. A set kept for the run backs the table, so a
// slip is offered once per run even while the database fails.
bool Get_PaperOut(int orderType, int slipKind, const QString& orderNo);

// Takes back the mark that Get_PaperOut just set, for a slip whose job file could not be
// written: the next poll offers it again.
void Undo_PaperOut(int orderType, int slipKind, const QString& orderNo);

// The guard and the print spool together, as the pollers use them: the slip is queued
// (a job file in the print-job folder) unless it was queued before. A job file that
// cannot be written leaves the slip unmarked. An order number that is not all digits is
// logged and skipped.
enum class SlipQueueResult { Queued, AlreadyQueued, BadOrderNumber, NotWritten };
SlipQueueResult QueueSlipOnce(int slipKind, int orderType, const QString& orderNo, const QString& extra);

// A poll's slips: what the guard marks and remembers on this thread while the batch is open
// goes into one transaction, committed (one sync) before any of the batch's job files is
// written. Each mark is stored with the name of its job (table a_job), so a slip is never
// printed twice and never lost: a crash before the commit leaves it unmarked for the next
// poll, one after it leaves the job for RestoreQueuedSlipJobs. The database stays free for
// other threads' writers only between flushes: flush before waiting on anything else (a
// request to the server).
class SlipQueueBatch {
public:
    SlipQueueBatch();
    ~SlipQueueBatch();  // flush()
    SlipQueueBatch(const SlipQueueBatch&) = delete;
    SlipQueueBatch& operator=(const SlipQueueBatch&) = delete;

    // QueueSlipOnce with its job file written at the next flush; Queued means the slip is
    // marked and its job waits. While the record and the job files are still being read at
    // start (SlipWitnessesReady), nothing is marked: the slip is NotWritten, notWritten runs
    // at once, and a later poll queues it. Whatever the table says, a slip that the record of the
    // automatic slips or an automatic slip's job file, queued or done, holds (slip_record.h)
    // was queued already; a staff print does not count. notWritten
    // runs at the flush when the job file cannot be written (the mark is taken back first),
    // or when the marks cannot be committed.
    SlipQueueResult queue(int slipKind, int orderType, const QString& orderNo, const QString& extra,
                          std::function<void()> notWritten = {});
    // Commits the marks, then writes the waiting job files in the order they were queued.
    // Marks that fail to commit are rolled back: no job file is written, and every slip of
    // the batch is offered again at the next poll.
    void flush();

private:
    struct Job {
        int slipKind;
        int orderType;
        QString orderNo;
        QString name;   // of its job file
        QString store;  // the login it was queued for
        std::function<void()> notWritten;
    };
    std::vector<Job> m_jobs;
    bool m_witnessesReady = true;
};

// The job files of the slips marked as queued whose jobs have not finished: one that is
// neither in the print-job folder nor in its "done" folder (a crash came between the
// marks' commit and the files) is written again under its name, for the store it was queued
// for; a finished one is forgotten. Run at start, before the "done" folder is thinned.
void RestoreQueuedSlipJobs();
// RestoreQueuedSlipJobs at each poll, only while a mark may lack its file: no restore has
// gone through yet this run, or a job file could not be written since the last one.
void RestoreQueuedSlipJobsWhenNeeded();
// The print spool finished the job of that name (moved it to "done"): its slip is no
// longer waiting for its file.
void ForgetQueuedSlipJob(const QString& name);

// The step at which this client last saw an order, kept in table a_seen of the same
// database: an order seen waiting before a restart still gets, after it, the slips of a
// step it skipped meanwhile. A map kept for the run backs the table, so the memory holds
// for the run while the database fails. None: this client never saw the order.
std::optional<OrderStep> SeenOrderStep(int orderType, const QString& orderNo);
void RememberOrderStep(int orderType, const QString& orderNo, OrderStep step);

// A state command staff send here moves an order on from the step it stands at, whatever step it
// moves it to (the end included). That step is noted (table a_hand, durably, before the command goes;
// a map for the run backs it), and of a chain of such moves before a poll the first one's stays: the
// poll that next meets the order past it, finished included, owes the order every slip from that
// step on, as if a poll had seen it there, and one that meets it there or before finds the command
// did not move it. That poll uses the note up either way; an order the poll leaves alone by its
// record (cancelled, refused) takes its note with it, and a note is of use for a day only. True when
// this call noted the step.
bool NoteHandMove(int orderType, const QString& orderNo, OrderStep from);
// The note is used up, or its command was refused; a note of an earlier step made since stays. A poll
// uses it up only where no move of the order was noted since the poll began (pollBegan, its
// HandMovesMark): a press the poll's reading of the order may not show keeps it for the next poll.
void ForgetHandMove(int orderType, const QString& orderNo, OrderStep from,
                    std::optional<quint64> pollBegan = std::nullopt);
// The step noted for the order; none when no note waits for a poll.
std::optional<OrderStep> HandMoveFrom(int orderType, const QString& orderNo);
// The count of the moves noted this run so far, which a poll takes as it begins.
quint64 HandMovesMark();

// One state command staff press, noted before it is sent (NoteHandMove): `from` the state the order
// stands at as the press found it (the word of its own reply; "" where the view showed none, as for
// an order shown by its number only), `to` the state the command moves it to. Only a move on along
// the road is noted: to a step the polls meet (accepted, ready, departed) or to the end (picked up,
// completed).
class HandMoveNote {
public:
    HandMoveNote(int orderType, qint32 orderNo, const QString& from, const QString& to);
    // The server refused the command: its note goes. One whose outcome is unknown keeps it: the poll
    // that meets the order tells whether it moved.
    void refused();

private:
    int m_orderType;
    QString m_orderNo;
    std::optional<OrderStep> m_noted;
};

// The print-once database's reads and writes of this thread, from here to the end of the
// scope, as one transaction (inside a SlipQueueBatch: until the batch's flush, with its marks).
// Another thread's writes wait for it: what it read stays true until it ends.
class PrintGuardTransaction {
public:
    PrintGuardTransaction();
    ~PrintGuardTransaction();
    PrintGuardTransaction(const PrintGuardTransaction&) = delete;
    PrintGuardTransaction& operator=(const PrintGuardTransaction&) = delete;

private:
    bool m_ends = false;
};

// A telephone order registered from this client came in at its registration: its slips are
// due from the waiting step on, as for an order the polls saw waiting. The server's success
// word names no order, so each registration gets a mark of its own, stored (durably, and for
// the run should the database fail) before it is sent, with the digits of its phone ("" for a
// phone without any) and the order numbers of that phone the list held just before. Once the
// server took it, the mark is settled to the order it made (printing/phone_registrations.h);
// the poll that meets that order uses the mark up with the order's slips.
struct PhoneRegistration {
    QString key;  // the mark's own
    int orderType = 0;
    QString store;  // the login that sent it; "" for one an earlier version kept
    QString phoneDigits;
    QSet<QString> before;
    QString orderNo;     // the order it made; "" while not known
    bool taken = false;  // the server took the registration (its reply, or the list after it)
    QDateTime noted;
};
// The key of the new mark.
QString NotePhoneRegistration(int orderType, const QString& phoneDigits, const QSet<QString>& before);
// The server took the registration; orderNo is the order it made, "" while not known. A mark
// already settled keeps its order.
void SetPhoneRegistrationOrder(const QString& key, const QString& orderNo);
// Staff told that nothing was registered, a mark used up or given up: it is gone.
void DropPhoneRegistration(const QString& key);
// A store logged in (its login): what an earlier version kept for no store (telephone marks and
// kept outcomes) is given to the store the program folder last logged in to before it (to this
// one where none is recorded), and this login is recorded as the folder's last.
void NoteStoreLogin(const QString& login);
// The marks of the order type, the database's and this run's, oldest first: those of the store
// logged in; another store's wait for its login. Those an earlier version kept for no store are
// the store's the program folder last logged in to (NoteStoreLogin; the first login after that
// version where none is recorded), given to it at the login or the first read under it.
QList<PhoneRegistration> PhoneRegistrations(int orderType);

// A telephone registration of any board whose outcome staff were told is unknown, kept by its
// phone (durably, and for the run should the database fail) until an entry of that phone has read
// the lists and settled it: found, not there, or staff chose. One a phone of each board and store:
// a later registration of the phone is sent only once this one is settled. It is the store's whose
// login sent it: found and settled only under that login (one an earlier version kept for no store
// is the store's the program folder last logged in to, as its marks are).
struct UnsettledRegistration {
    QString store;      // the login that sent it; null: the one logged in now
    int board = 0;      // the board's index
    QString phoneKey;   // the phone as the check compares it
    QString phone;      // as typed
    QDate day;          // the day it was for (its list is read too)
    QSet<QString> listed;  // every number the lists gave just before it was sent
    int nameless = 0;      // records of those lists that gave no number
    QString facts;      // what it sent, as the check writes it
    QString mark;       // its kitchen mark ("" for none)
    QDateTime noted;
};
void KeepUnsettledRegistration(const UnsettledRegistration& registration);
// The one of the phone kept for the store logged in (none while no store is).
std::optional<UnsettledRegistration> UnsettledRegistrationOf(int board, const QString& phoneKey);
// The one whose kitchen mark is that key.
std::optional<UnsettledRegistration> UnsettledRegistrationOfMark(const QString& mark);
// Settled: no longer kept (by its store, board and phone).
void DropUnsettledRegistration(const UnsettledRegistration& registration);
// The registrations other stores' logins made that wait for their store's login (kitchen marks
// and outcomes kept unknown), counted by store; none while no store is logged in.
QHash<QString, int> RegistrationsOfOtherStores();

// What staff typed into a telephone registration that a reply would read as fields or tags
// (common/own_values.h), kept under the registration's key (its kitchen mark's where it has one)
// from just before it is sent, and by the order it made once that is known, for eight days, under
// the store whose login sent it: that order's own replies read those texts plain, on every road
// that loads it (the polls, the spool, the boards).
void NoteOwnValues(const QString& key, int board, const QStringList& values);
// Its order is known (settling a kitchen mark does this for the mark's key).
void SetOwnValuesOrder(const QString& key, const QString& orderNo);
// It made no order.
void DropOwnValues(const QString& key);
// Of an order of the board (its index: 1 takeout, 3 delivery, ...), for the store logged in.
QStringList OwnValuesOf(int board, const QString& orderNo);
QStringList OwnValuesOfKey(const QString& key);
// Of every registration of the board kept for the store logged in, its order known or not: a list
// of the board reads them plain (a record stands for its order whole, not split by a typed tag).
QStringList OwnValuesOfBoard(int board);

// The database's path: the program folder + "/VolnA.mdb".
QString PrintOnceDatabasePath();

// At start, before anything uses the database: a file in its place that cannot be the
// print-once database (no database, a folder, a table that cannot be read or written) would
// leave every slip unmarked at every start. It is set aside beside it, named by the date and
// time ("VolnA_20261213_101500.mdb", its write-ahead log with it; never deleted), and an
// empty one is made. The path it was set aside under; "" when the file was fine or missing,
// or could not be moved (the set kept for the run and the spool's job names guard the slips then).
QString SetAsideUnreadablePrintRecord();
// The notice for staff of a print record set aside, once; "" when there is none to show.
QString TakePrintRecordRenewalNotice();
