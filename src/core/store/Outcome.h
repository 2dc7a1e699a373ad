#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace lexivane {

// A value or the reason there is none. The reason is a sentence for the user.
template <typename T> class [[nodiscard]] Outcome
{
public:
    Outcome(T value) : value_(std::move(value)) {}
    static Outcome failure(QString reason)
    {
        Outcome o;
        o.error_ = std::move(reason);
        return o;
    }

    explicit operator bool() const { return value_.has_value(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    const QString& error() const { return error_; }

private:
    Outcome() = default;
    std::optional<T> value_;
    QString error_;
};

// Success or the reason for failure, for steps that give nothing back.
class [[nodiscard]] Status
{
public:
    static Status ok() { return Status(); }
    static Status failure(QString reason) { return Status(std::move(reason)); }
    explicit operator bool() const { return !failed_; }
    const QString& error() const { return error_; }

private:
    Status() = default;
    explicit Status(QString reason) : error_(std::move(reason)), failed_(true) {}
    QString error_;
    bool failed_ = false;
};

} // namespace lexivane
