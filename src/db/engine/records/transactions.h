// A transaction keeps a process's changes to itself until they are validated, all at once, or
// cancelled. The records that it changes stay locked until then. Transactions do not nest.
#pragma once

namespace kz {

enum class TransactionMode { Shared, Exclusive };

// Does nothing inside a transaction. Yields while another process has an exclusive one or, for an
// exclusive one, while another has any.
void StartTransaction(TransactionMode mode = TransactionMode::Shared);

// Makes the changes everyone's and gives the records created their lasting numbers. On a failure,
// such as a unique value that another process has stored meanwhile, the transaction is cancelled
// and the error raised.
bool ValidateTransaction();

// Does not yield. Does nothing outside a transaction.
void CancelTransaction();

// Makes the coming ValidateTransaction cancel instead, with kTransactionCancelled.
void MarkTransactionForCancel();

bool InTransaction();
// The same for any process; false for one that has ended or does not exist.
bool ProcessInTransaction(int number);

// How many processes are inside a transaction.
int CountOpenTransactions();

}  // namespace kz
