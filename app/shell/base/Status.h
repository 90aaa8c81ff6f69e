#pragma once

#include <QString>

#include <utility>

/// Success, or a failure with a message for the user.
class [[nodiscard]] Status {
public:
    static Status Ok() { return {}; }
    static Status Failure(QString message) {
        Status status;
        status.m_failed = true;
        status.m_message = std::move(message);
        return status;
    }

    explicit operator bool() const { return !m_failed; }
    const QString& Message() const { return m_message; }

private:
    bool m_failed = false;
    QString m_message;
};
