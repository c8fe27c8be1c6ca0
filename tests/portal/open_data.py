"""The open-data extracts as visitors ask for them at once, against the
running stand-in (open_data_test.sh).

usage: open_data.py URL EXTRACTS_FOLDER WORK_FOLDER
"""
import html
import io
import os
import re
import sys
import threading
import time
import urllib.error
import urllib.parse
import urllib.request
import zipfile

LINK = re.compile(r'<a id="arquivo" href="(/dados-abertos/arquivo/([0-9a-f]{32}))">([^<]*)</a>')
ENTITY = "prefeitura-municipal-de-vale-verde"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def get(url):
    """(status, headers, body) of a GET."""
    try:
        with urllib.request.urlopen(url, timeout=120) as r:
            return r.status, r.headers, r.read()
    except urllib.error.HTTPError as e:
        return e.code, e.headers, e.read()


def extract(base, year, extra=""):
    """The planning extract of one year: (link, token, shown name)."""
    query = urllib.parse.urlencode({"extrato": "planejamento", "ano": year, "dtinicial": "%s-01-01" % year,
                                    "dtfinal": "%s-12-31" % year, "unidadegestora": "-1"})
    status, _, body = get(base + "dados-abertos?" + query + extra)
    if status != 200:
        fail("extract of %s: HTTP %d" % (year, status))
    m = LINK.search(body.decode("utf-8"))
    if not m:
        fail("extract of %s: no link in %r" % (year, body[-600:]))
    return m.group(1), m.group(2), html.unescape(m.group(3))


def year_of_archive(base, link, shown):
    status, headers, body = get(base.rstrip("/") + link)
    if status != 200:
        fail("%s: HTTP %d" % (link, status))
    disposition = headers.get("Content-Disposition", "")
    if disposition != 'attachment; filename="%s"' % shown:
        fail("%s: %r, not named %s" % (link, disposition, shown))
    with zipfile.ZipFile(io.BytesIO(body)) as archive:
        if archive.namelist() != ["Planejamento.xml"]:
            fail("%s holds %r" % (link, archive.namelist()))
        text = archive.read("Planejamento.xml").decode("latin-1")
    return set(re.findall(r"<Exercicio>(\d+)</Exercicio>", text))


def main():
    base, extracts, work = sys.argv[1], sys.argv[2], sys.argv[3]

    # Visitors of 2012 and 2013 at once, several times over: each link
    # serves its own year, under its own name.
    results, errors = {}, []
    for round_ in range(4):
        start = threading.Barrier(2)

        def visit(year):
            try:
                start.wait()
                results[(round_, year)] = extract(base, year)
            except SystemExit as e:
                errors.append(str(e))

        threads = [threading.Thread(target=visit, args=(y,)) for y in ("2012", "2013")]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        if errors:
            fail("an extract failed")
    tokens = set()
    for (round_, year), (link, token, shown) in sorted(results.items()):
        wanted = "planejamento-%s-%s-01-01-%s-12-31.zip" % (ENTITY, year, year)
        if shown != wanted:
            fail("the link reads %r, not %r" % (shown, wanted))
        years = year_of_archive(base, link, shown)
        if years != {year}:
            fail("round %d: the %s visitor's archive holds the years %r" % (round_, year, sorted(years)))
        # The archive keeps the extract's own name, in the request's folder.
        if not os.path.isfile(os.path.join(extracts, token, "Planejamento.zip")):
            fail("no Planejamento.zip in the folder of %s" % token)
        tokens.add(token)
    if len(tokens) != len(results):
        fail("%d tokens for %d requests" % (len(tokens), len(results)))
    print("ok: %d extracts of 2012 and 2013 asked in pairs at once, each with its own year" % len(results))

    # A token not served, a path in its place, a token with more after it.
    some = next(iter(tokens))
    for path in ("dados-abertos/arquivo/" + "0" * 32, "dados-abertos/arquivo/" + some.upper(),
                 "dados-abertos/arquivo/..%2F..%2Fwarehouse%2FDW_LC131.db", "dados-abertos/arquivo/",
                 "dados-abertos/arquivo/%s/Planejamento.zip" % some, "dados-abertos/arquivo/%s/..%%2F.nomes" % some,
                 "files/extratos%%2F%s%%2FPlanejamento.zip" % some):
        status, _, _ = get(base + path)
        if status != 404:
            fail("/%s: HTTP %d, not 404" % (path, status))

    # The folder is the stand-in's, whatever the query says.
    elsewhere = os.path.join(work, "elsewhere")
    link, token, shown = extract(base, "2013", "&pasta=" + urllib.parse.quote(elsewhere) +
                                 "&stCaminhoArquivo=" + urllib.parse.quote(elsewhere))
    if os.path.exists(elsewhere):
        fail("the query's folder was written")
    if year_of_archive(base, link, shown) != {"2013"}:
        fail("the extract asked with a folder in its query")

    # An hour after it was made, a folder is gone: its link finds nothing,
    # and the next extract removes it.
    old = os.path.join(extracts, token)
    hour_ago = time.time() - 3601
    os.utime(old, (hour_ago, hour_ago))
    status, _, _ = get(base.rstrip("/") + link)
    if status != 404:
        fail("an extract older than an hour: HTTP %d" % status)
    extract(base, "2012")
    if os.path.exists(old):
        fail("the folder older than an hour is still there")
    # A range without rows leaves no folder behind.
    before = set(os.listdir(extracts))
    status, _, body = get(base + "dados-abertos?extrato=planejamento&ano=2013&dtinicial=1990-01-01&dtfinal=1990-12-31")
    if status != 200 or "Não há dados" not in body.decode("utf-8"):
        fail("an empty range: HTTP %d %r" % (status, body[-300:]))
    if set(os.listdir(extracts)) != before:
        fail("an empty extract left a folder")
    print("ok: unknown tokens refused, the query names no folder, old folders removed")


if __name__ == "__main__":
    main()
