#pragma once

#include <QString>

#include <functional>

typedef struct _http_s http_t;

// The print system (CUPS) as the program reaches it: the one CUPS_SERVER,
// cupsSetServer() or the client.conf of the user or of the machine names.
// Every request the program makes goes through call(), over a connection of
// its own whose connecting and every answer are bounded (ConnectMs,
// AnswerMs): a print system that accepts the connection and never answers
// (a scheduler that hangs) is given up on after a few seconds, and said as
// such, naming it.
//
//     const QString problem = PrintSystem::call([&](http_t* http) {
//         ... cupsDoRequest(http, ...) ...
//         return QString(); // or why the work could not be done
//     });
//     if (!problem.isEmpty()) ... problem says why ...
//
// The requests run on a thread of their own, which touches nothing of the
// program's but what the work given to it does; the calling thread waits for
// them in an event loop of its own, so the windows keep painting and timers
// keep running. What the user types or clicks meanwhile is kept and handled
// when the call is over: nothing starts another print while one waits.
class PrintSystem {
public:
    static constexpr int ConnectMs = 5000;
    static constexpr int AnswerMs = 5000;

    // The print system's name as the user knows it: "host:port", or the
    // path of its local socket.
    static QString address();

    // Connects, runs `work` on the connection and closes it again. Empty
    // text when the print system answered every request of `work` and the
    // work gave no problem of its own; otherwise why not: the system's reason
    // when it could not be connected to ("Connection refused"), that it did
    // not answer (noAnswer()), or what `work` gave.
    static QString call(const std::function<QString(http_t* http)>& work);

    // What call() gives when the print system at `address` took the
    // connection and did not answer.
    static QString noAnswer(const QString& address);
};
