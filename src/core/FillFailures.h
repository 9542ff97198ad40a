#pragma once

#include <QString>

class DbError;

// What a list could not show as its column says: the first failure and how
// many there were, said once when the list is made (each value is shown as
// stored). Shared by the fill that holds every cell, the grid fed by its
// query, the client list that makes its cells on demand and the master
// ledger, so all say the same.
class FillFailures {
public:
    void add(long number, const QString& description, const QString& context, int line);
    // A value a list could not read, under the number every list says for it.
    void add(const DbError& e, int line);
    int count() const { return m_count; }
    long firstNumber() const { return m_firstNumber; }
    // The first failure's description, with how many more there were.
    QString description() const;
    // Says the failures, once; nothing when there are none.
    void report(bool transactionLayout) const;

    // The number a list says for a value it could not read: VB's type
    // mismatch (13) for a value that is not what its column says, else the
    // failure's own.
    static long numberOf(const DbError& e);

    // The fill's own failures, said as they happen.
    static void report(long number, const QString& description, const QString& context, bool transactionLayout,
                       int line);
    // A list without the "Active" field: its inactive rows are not marked.
    static void reportNoActiveField(bool transactionLayout);

private:
    int m_count = 0;
    long m_firstNumber = 0;
    QString m_firstDescription;
    QString m_firstContext;
    int m_firstLine = 0;
};
