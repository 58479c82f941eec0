#pragma once

// How an operation tells its caller that it failed, everywhere below the
// windows: an Outcome is either success or a chain of failures, the one the
// user is told first, then the causes that led to it (each with its number
// and source, as the failing layer gave them). A Result<T> is an Outcome that
// carries a value when it succeeded.
//
// The layers that decide and store return these; only a window (or a thin
// wrapper whose behaviour is to show a box) shows them, through show(). The
// chain is one message and its causes; a run that tells several messages in
// turn hands them back as Platform::Messages (Platform/Messages.h).
//
//     Platform::Result<long long> n = statements.execute(sql, params);
//     if (!n.ok()) {
//         n.show();            // the head of the chain, as a message box
//         return;
//     }
//     use(*n);

#include "Platform/MessageService.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace Platform {

// One link of a failure chain.
struct Failure {
    Failure() = default;
    explicit Failure(QString text_) : text(std::move(text_)) {}
    // A message as it is shown (text, buttons + icon, title), the control
    // that takes the focus, and for a failure of a layer its number and source.
    Failure(QString text_, int style_, QString title_ = QString(), int focus_ = -1, uint32_t number_ = 0,
            QString source_ = QString())
        : text(std::move(text_)), number(number_), source(std::move(source_)), style(style_),
          title(std::move(title_)), focus(focus_) {}

    QString text;             // what the user reads
    uint32_t number = 0;      // HRESULT-style number; 0 for a refusal of a rule
    QString source;           // the layer or library that failed
    int style = mb::OKOnly;   // buttons + icon of its box, as MsgBox takes them
    QString title;            // the box's title; empty: the program's own
    int focus = -1;           // the window's control index that takes the focus; -1: none

    // Shows it through the message service; the button pressed.
    int show() const { return MsgBox(text, style, title); }

    // The failure an exception stands for: a ComError's number, description
    // and source, any other exception's description; shown in a plain box.
    static Failure of(const std::exception &e);
    // A failure of a layer, shown in a plain box.
    static Failure error(const QString &text, uint32_t number, const QString &source)
    {
        return Failure(text, mb::OKOnly, QString(), -1, number, source);
    }
};

class Outcome {
public:
    Outcome() = default;  // success
    Outcome(Failure failure) { failures_.push_back(std::move(failure)); }  // NOLINT: a failure is an outcome

    static Outcome success() { return {}; }
    // The outcome of a caught exception.
    static Outcome of(const std::exception &e) { return Outcome(Failure::of(e)); }

    // Success. (No conversion to bool: a test of an outcome says which way it
    // reads, `ok()` or `!ok()`.)
    bool ok() const { return failures_.empty(); }

    // The chain, the failure the user is told first.
    const std::vector<Failure> &failures() const { return failures_; }
    // The head of the chain; an empty failure on success.
    const Failure &failure() const;
    // The failure the chain started from (its last link), as the failing
    // layer gave it; an empty failure on success.
    const Failure &origin() const;
    int focus() const { return ok() ? -1 : failures_.front().focus; }

    // Puts `head` in front of the chain: what the user is told now, with the
    // earlier failures kept as its causes.
    Outcome &because(Failure head);
    // Appends the failures of `cause` as causes of this one.
    Outcome &causedBy(const Outcome &cause);

    // Shows the head of the chain through the message service (nothing on
    // success) and gives the button pressed (0 on success).
    int show() const;
    // Throws the head as a ComError (number, text, source); nothing on success.
    void raise() const;

private:
    std::vector<Failure> failures_;
};

// An Outcome that holds a value when it succeeded.
template <class T>
class Result : public Outcome {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: a value is a successful result
    Result(Failure failure) : Outcome(std::move(failure)) {}  // NOLINT
    // A failed outcome; a successful one here is a fault of the caller and
    // reads as a failure, never as a value that is not there.
    Result(Outcome failed) : Outcome(failed.ok() ? Outcome(noValue()) : std::move(failed)) {}  // NOLINT

    bool ok() const { return value_.has_value(); }

    const T &value() const & { return *value_; }
    T &value() & { return *value_; }
    T &&value() && { return std::move(*value_); }
    const T &operator*() const & { return *value_; }
    T &operator*() & { return *value_; }
    const T *operator->() const { return &*value_; }
    T *operator->() { return &*value_; }
    // The value, or `fallback` when the result failed.
    T valueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }

    const Outcome &outcome() const { return *this; }

private:
    static Failure noValue() { return Failure::error(QStringLiteral("No value"), 0x80004005, QStringLiteral("Outcome")); }
    std::optional<T> value_;
};

}  // namespace Platform
