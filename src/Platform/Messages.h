#pragma once

// Messages shown in turn: what a run tells the user, one box after the other,
// first to last. Below the windows an operation that may tell several things
// hands them back as Messages (or, when it has a value besides, as a
// Told<T>); the window shows them with showInTurn at the moment the run used
// to show them. Unlike an Outcome's chain, whose later links are the causes
// of its head, every message here is shown, in its order.
//
//     Platform::Messages told;
//     told.add(query.failure());       // a query's failure: the run goes on
//     ...
//     return told;                     // the window: Platform::showInTurn(told);
//
// An operation that tells things and still succeeds gives its value and its
// messages together:
//
//     Platform::Told<bool> stored = lib.importFaktur(con, npwp, fields);
//     Platform::showInTurn(stored.told);   // e.g. the counterparty refused
//     if (stored.value) ...                // the line is stored all the same

#include "Platform/Outcome.h"

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Platform {

class Messages {
public:
    Messages() = default;
    Messages(std::initializer_list<Failure> messages) : list_(messages) {}

    // Adds a message after the others.
    void add(Failure message) { list_.push_back(std::move(message)); }
    // Adds `more` after these, in their order.
    void add(const Messages &more) { list_.insert(list_.end(), more.list_.begin(), more.list_.end()); }
    // Adds the head of a failed outcome (what its box shows; nothing on
    // success); whether the outcome succeeded.
    bool addFailure(const Outcome &o)
    {
        if (!o.ok())
            add(o.failure());
        return o.ok();
    }

    bool empty() const { return list_.empty(); }
    std::size_t size() const { return list_.size(); }
    const Failure &operator[](std::size_t i) const { return list_[i]; }
    const Failure &front() const { return list_.front(); }
    const Failure &back() const { return list_.back(); }
    std::vector<Failure>::const_iterator begin() const { return list_.begin(); }
    std::vector<Failure>::const_iterator end() const { return list_.end(); }

private:
    std::vector<Failure> list_;
};

// Shows each message, first to last, through the message service.
inline void showInTurn(const Messages &told)
{
    for (const Failure &f : told)
        f.show();
}

// What an operation that may tell several things came to: its value, and the
// messages it told on the way, in turn. It may tell something and still
// succeed.
template <class T>
struct Told {
    T value{};
    Messages told;

    // The box-showing form: shows what is told, in turn, and gives the value.
    T show() const
    {
        showInTurn(told);
        return value;
    }
};

}  // namespace Platform
