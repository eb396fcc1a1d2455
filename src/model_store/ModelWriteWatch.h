#pragma once

// Follows the model store's writing transactions from inside them (CEditRecorder keeps the rows
// an edit changed): called in the outermost writing transaction just after it began and just
// before it commits, so what it reads is exactly what the transaction found and left.
class CModelWriteWatch
{
public:
    virtual ~CModelWriteWatch() = default;
    // Whether it follows the transactions now: a write outside any transaction is then made
    // one of its own, so that it is seen too.
    virtual bool Watching() const = 0;
    // False stops the transaction: it is rolled back and its caller told it failed.
    virtual bool Begun() = 0;
    virtual bool Committing() = 0;
    // After the outermost writing transaction, committed or not.
    virtual void Ended(bool committed) = 0;
};
