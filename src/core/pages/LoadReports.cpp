#include "LoadReports.h"

namespace lexivane {

namespace {

// The engine names an address in its own form: a root path added, a jump within
// the page dropped.
QUrl engineForm(const QUrl& url)
{
    QUrl form =
        url.adjusted(QUrl::RemoveFragment | QUrl::StripTrailingSlash | QUrl::NormalizePathSegments);
    if (form.path().isEmpty())
        form.setPath(QStringLiteral("/"));
    return form;
}

bool sameAddress(const QUrl& a, const QUrl& b)
{
    return engineForm(a) == engineForm(b);
}

} // namespace

void LoadReports::asked(const QUrl& url)
{
    waitingFor_ = url;
    pending_ = true;
}

void LoadReports::started()
{
    waitingFor_.reset();
    pending_ = true;
}

bool LoadReports::isOfCurrentPage(const QUrl& endedAt, bool loadingNow)
{
    if (loadingNow)
        return false;
    if (!waitingFor_) {
        pending_ = false;
        return true;
    }
    // No start was told since the program asked: only the end of the very address
    // asked for is the new page's (a load whose start went untold).
    if (!sameAddress(endedAt, *waitingFor_))
        return false;
    waitingFor_.reset();
    pending_ = false;
    return true;
}

} // namespace lexivane
