"""The year and months a visitor chooses on the index reach every report:
each report of the index's list, over both demo warehouses, is asked as the
index's form sends it (a year, a first and a last month, every unit), and
its filter line must show that year and no other: a period from the first
day of the first month to the last day of the last month, a competence of
the last month (the first for a list from a start date), the year itself; the reports whose methods take no year
(the assets and the fleet) show none. Row links that name a year ("ano",
"exercicio") name the chosen one. The index's own report links carry a year
and months it was asked with.

usage: chosen_year.py PORTAL_URL
"""
import calendar
import re
import sys
import urllib.parse

from crawl import Page, fetch, query_of

# (year, first month, last month): the year of most of the demo's rows, all
# its months, and another year with a few of its months.
CHOICES = [("2013", 1, 12), ("2014", 3, 5)]
WAREHOUSES = ["DW_LC131", "DW_CAMARA"]
# Their methods take no year.
NO_YEAR = {"/patrimonio", "/frotas"}
YEAR = re.compile(r"\b(?:19|20)\d\d\b")
# The stand-in's filter line ends its line; the procurement summary inside
# it has boxes of its own.
FILTERS = re.compile(r'<div id="filtros">(.*?)</div>\n', re.S)
TAGS = re.compile(r"<[^>]*>")
PERIOD = re.compile(r"Período: (\d\d/\d\d/\d{4})(?: a (\d\d/\d\d/\d{4}))?")
COMPETENCE = re.compile(r"Competência: (\d\d/\d{4})")
MONTHS = re.compile(r"Meses: (\d+) a (\d+)")


def text_of(html):
    return " ".join(TAGS.sub(" ", html).replace("&nbsp;", " ").split())


def report_links(base, query):
    """The index's report links (path and query) for `query`."""
    status, _, body = fetch(base + "/?" + urllib.parse.urlencode(query), "")
    assert status == 200, status
    text = body.decode("utf-8")
    block = text[text.index('<div id="relatorios">'):]
    block = block[:block.index("</div>")]
    page = Page()
    page.feed(block)
    return page.links


def check_filter_line(line, path, year, first, last):
    """What is wrong with one report's filter line, or None."""
    years = set(YEAR.findall(line))
    if path in NO_YEAR:
        return "a year in a report that takes none" if years else None
    if years != {year}:
        return "years %s, not %s" % (sorted(years) or "none", year)
    period = PERIOD.search(line)
    if period:
        start = "01/%02d/%s" % (first, year)
        end = "%02d/%02d/%s" % (calendar.monthrange(int(year), last)[1], last, year)
        if period.group(1) != start or (period.group(2) and period.group(2) != end):
            return "the period %s, not %s a %s" % (period.group(0), start, end)
    # A competence is the last month's; a list from a start date (the
    # competitions, the appointments) shows its first month so.
    competence = COMPETENCE.search(line)
    if competence and competence.group(1) not in ("%02d/%s" % (last, year), "%02d/%s" % (first, year)):
        return "the competence %s, not %02d/%s" % (competence.group(1), last, year)
    months = MONTHS.search(line)
    if months and (int(months.group(1)), int(months.group(2))) != (first, last):
        return "the months %s" % months.group(0)
    return None


def main():
    base = sys.argv[1].rstrip("/")
    problems = []
    asked = 0
    for year, first, last in CHOICES:
        for banco in WAREHOUSES:
            chosen = {"ano": year, "mesinicial": str(first), "mesfinal": str(last)}
            links = report_links(base, dict(chosen, banco=banco))
            for link in links:
                got = {k: v[0] for k, v in query_of(link).items()}
                if any(got.get(k) != v for k, v in chosen.items()):
                    problems.append("%s %s: the index's link %s drops the choice" % (banco, year, link))
            for link in links:
                path = urllib.parse.urlsplit(link).path
                # As the index's form sends it.
                form = {"visao": "1", "relatorio": path, "banco": banco, "ano": year, "mesinicial": str(first),
                        "mesfinal": str(last), "unidadegestora": "-1"}
                url = base + path + "?" + urllib.parse.urlencode(form)
                status, _, body = fetch(url, "")
                asked += 1
                where = "%s %s %d-%d %s" % (banco, year, first, last, path)
                text = body.decode("utf-8", "replace")
                if status != 200:
                    problems.append("%s: %d" % (where, status))
                    continue
                found = FILTERS.search(text)
                if not found:
                    problems.append("%s: no filter line" % where)
                    continue
                line = text_of(found.group(1))
                wrong = check_filter_line(line, path, year, first, last)
                if wrong:
                    problems.append("%s: %s (%r)" % (where, wrong, line))
                page = Page()
                page.feed(text)
                for row_link, _, _ in page.row_links:
                    named = {k: v[0] for k, v in query_of(row_link).items() if k in ("ano", "exercicio")}
                    if any(v != year for v in named.values()):
                        problems.append("%s: a row link names %s" % (where, named))
                        break
    print("chosen year: %d report pages asked" % asked)
    for p in problems:
        print("  " + p)
    if problems:
        print("chosen year: %d problems" % len(problems))
        sys.exit(1)


if __name__ == "__main__":
    main()
