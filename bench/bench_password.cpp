// Median cost of a teacher's password: making its hash (first teacher, new password) and
// checking it (every login), with the costs the program stores; plus the peak memory the
// process reached, which Argon2id spends on purpose.
//
//   bench_password [runs]

#include "data/passwordhash.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <sys/resource.h>

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 9;
    QTextStream out(stdout);
    const QString password = QStringLiteral("clave-de-la-maestra");
    QList<double> hashing;
    QList<double> checking;
    QByteArray encoded;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        encoded = PasswordHash::hash(password);
        hashing << timer.nsecsElapsed() / 1e6;
        timer.restart();
        if (!PasswordHash::verify(encoded, password))
            return 1;
        checking << timer.nsecsElapsed() / 1e6;
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    out << "runs " << runs << "\n"
        << "hash   median " << median(hashing) << " ms\n"
        << "verify median " << median(checking) << " ms\n"
        << "peak memory " << usage.ru_maxrss / 1024 << " MiB\n"
        << "stored " << encoded.split('$').mid(0, 4).join('$') << "$<salt>$<hash>\n";
    return 0;
}
