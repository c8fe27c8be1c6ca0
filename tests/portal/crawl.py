"""Every link of the portal stand-in lands: a walk over HTTP from the index
of each demo warehouse follows every href, src, form action and row link
(the page scripts' montaURLDetalhamentoItem calls) it finds, breadth first,
to a bounded depth and count, and checks each answer: no 404 (images and
styles included), no unknown drill-down level, no component error text
except on pages that the catalogue marks as showing one on purpose, every
image an image, one title for one report level, with no markup in it, and
the entities by name rather than by database; the index's headings are its
themes and no two of its links read alike.

It follows a row link as the browser does: the script of a javascript:
address is read percent-decoded, and the navigation history the page
script would keep (the page's trail, then the clicked row's cells and the
link) goes along in its cookie. So it also checks the visitor's road: a row
link that goes on within its report keeps the visitor's year, months and
unit, and the next level's trail holds one row more.

Many rows of one list lead to the same kind of page; the walk follows only
the first few links of each kind (path, level and the names of the query's
keys), so it covers every kind within its bounds.

usage: crawl.py PORTAL_URL
"""
import collections
import gzip
import html.parser
import re
import sys
import urllib.error
import urllib.parse
import urllib.request

MAX_DEPTH = 10
MAX_PAGES = 2000
PER_KIND = 3

ROW_LINK = re.compile(r"""montaURLDetalhamentoItem\(\s*(?:'([^']*)'|"([^"]*)")""")
ROW_ID = re.compile(r"""IncluirHistorico\(\s*'([^']*)'""")
ON_PURPOSE = "lumetra-erro-esperado"
UNKNOWN_LEVEL = "Nível de detalhamento desconhecido."
COMPONENT_ERROR = "Um Erro Ocorreu"
VISITOR_FILTERS = ("ano", "mesinicial", "mesfinal", "unidadegestora")
# The index's themes, in order (its last heading names the functions menu).
THEMES = ["Despesas", "Receitas", "Transferências", "Pessoal", "Licitações e Contratos", "Almoxarifado",
          "Patrimônio e Frota", "Publicações", "Dados Abertos"]
SEPARATOR = "<br />"
REPORT = re.compile(r'<div id="relatorio">(.*?)<div id="rodape"', re.S)
DATABASE_NAME = re.compile(r"\bDW_[A-Z0-9_]+")
# What a title holds that a visitor should not read: a tag, or a character
# reference left over from escaping twice.
MARKUP = re.compile(r"<[a-zA-Z/]|&#?\w+;")


class Page(html.parser.HTMLParser):
    """The addresses, row links, rows and trail of one page."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.links = []      # plain addresses: href, src, form action
        self.row_links = []  # (address, row id, legend of the row's table)
        self.cells = {}      # row id -> its cells' texts
        self.title = None
        self.trail = None    # the body's data-historico
        self.expected_error = False
        self.headings = []    # the h2 texts
        self.link_texts = []  # the text of each plain link (not a row's script)
        self._legends = []
        self._rows = []      # open rows: (id, cells)
        self._open_cells = []
        self._in_title = False
        self._texts = []      # open h2 and a elements: [tag, text]
        self.database_names = set()  # warehouse names shown as text, where the entity's name belongs
        self._in_script = False

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "table":
            self._legends.append(a.get("legenda") or "")
        elif tag == "tr":
            self._rows.append((a.get("id"), []))
            if a.get("id"):
                self.cells[a["id"]] = self._rows[-1][1]
        elif tag in ("td", "th") and self._rows:
            row_cells = self._rows[-1][1]
            row_cells.append("")
            self._open_cells.append((row_cells, len(row_cells) - 1, len(self._rows)))
        elif tag == "title":
            self._in_title = True
            self.title = ""
        elif tag in ("script", "style"):
            self._in_script = True
        elif tag == "body":
            self.trail = a.get("data-historico")
        elif tag == "meta" and a.get("name") == ON_PURPOSE:
            self.expected_error = True
        if tag == "h2" or (tag == "a" and not (a.get("href") or "").lower().startswith("javascript:")):
            self._texts.append([tag, ""])
        for name, value in attrs:
            if value is None:
                continue
            if name in ("href", "src", "action") and not value.lower().startswith("javascript:"):
                self.links.append(value)
                continue
            script = value
            if name == "href":  # a browser runs a javascript: address percent-decoded
                script = urllib.parse.unquote(value)
            for match in ROW_LINK.finditer(script):
                row = ROW_ID.search(script)
                legend = self._legends[-1] if self._legends else ""
                self.row_links.append((match.group(1) if match.group(1) is not None else match.group(2),
                                       row.group(1) if row else None, legend))

    def handle_endtag(self, tag):
        if tag == "table" and self._legends:
            self._legends.pop()
        elif tag == "tr" and self._rows:
            depth = len(self._rows)
            self._open_cells = [c for c in self._open_cells if c[2] < depth]
            self._rows.pop()
        elif tag in ("td", "th"):
            depth = len(self._rows)
            for i in range(len(self._open_cells) - 1, -1, -1):
                if self._open_cells[i][2] == depth:
                    del self._open_cells[i]
                    break
        elif tag == "title":
            self._in_title = False
        elif tag in ("script", "style"):
            self._in_script = False
        if tag in ("h2", "a") and self._texts and self._texts[-1][0] == tag:
            text = " ".join(self._texts.pop()[1].split())
            (self.headings if tag == "h2" else self.link_texts).append(text)

    def handle_data(self, data):
        if self._in_title:
            self.title += data
        if not self._in_script:
            self.database_names.update(DATABASE_NAME.findall(data))
        for open_text in self._texts:
            open_text[1] += data
        for row_cells, index, _ in self._open_cells:
            row_cells[index] += data


def cell_text(text):
    """A cell as the page script records it: its text, "|" blanked, trimmed."""
    return " ".join(text.replace("|", " ").split())


def history_after(page, row_id, legend, link):
    """The history the page script keeps after a click on `row_id`'s link."""
    levels = [page.trail] if page.trail else []
    cells = page.cells.get(row_id) if row_id else None
    if cells:
        parts = [legend + "::" + cell_text(cells[0])] + [cell_text(c) for c in cells[1:]] + ["link_" + link]
        levels.append("|".join(parts))
    return SEPARATOR.join(levels)


def encode_component(text):
    return urllib.parse.quote(text, safe="!~*'()")


def fetch(url, history):
    headers = {"Accept-Encoding": "gzip"}
    if history:
        headers["Cookie"] = "lumetra_historico=" + encode_component(encode_component(history))
    request = urllib.request.Request(url, headers=headers)
    try:
        with urllib.request.urlopen(request, timeout=120) as answer:
            body = answer.read()
            if answer.headers.get("Content-Encoding") == "gzip":
                body = gzip.decompress(body)
            return answer.status, answer.headers.get("Content-Type", ""), body
    except urllib.error.HTTPError as e:
        return e.code, e.headers.get("Content-Type", ""), e.read()


def report_of(text):
    """The report a page shows: its body less the frame (trail, footer)."""
    found = REPORT.search(text)
    return found.group(1) if found else None


def check_fresh(url, where, clicked, problems):
    """The address opened without the history: it lands, no component error,
    and the report the click showed."""
    status, content_type, body = fetch(url, "")
    if status == 404 or status >= 500:
        problems.append("%d without the history: %s" % (status, where))
        return
    if not content_type.startswith("text/html"):
        return
    text = body.decode("utf-8", "replace")
    page = Page()
    page.feed(text)
    if COMPONENT_ERROR in text and not page.expected_error:
        at = text.index(COMPONENT_ERROR)
        problems.append("component error without the history %r: %s" % (text[at:at + 160], where))
    elif report_of(text) != report_of(clicked):
        problems.append("another report without the history: %s" % where)


def absolute(page_url, raw):
    """The address a browser would ask for; None for another site or none."""
    # A browser reads a backslash in an address as a slash.
    link = raw.strip().replace("\\", "/")
    if not link or link.startswith(("#", "javascript:", "mailto:", "data:")):
        return None
    url = urllib.parse.urljoin(page_url, link)
    if urllib.parse.urlsplit(url).netloc != urllib.parse.urlsplit(page_url).netloc:
        return None  # another site (the invoice query page, a web link)
    # A blank or a non-ASCII letter goes out percent-encoded, as a browser sends it.
    url = urllib.parse.quote(url, safe="%/:=&?~#+!$,;'@()*[]")
    return urllib.parse.urldefrag(url)[0]


def query_of(url):
    return urllib.parse.parse_qs(urllib.parse.urlsplit(url).query, keep_blank_values=True)


# Keys whose value picks the level's method (a staff card's bond), so each
# value is a kind of its own.
METHOD_KEYS = ("Vinculo", "vinculo", "tpcarga")
# Lists the index does not link to but their filter forms ask for: the
# staff of one bond, whose rows open the cards of loaned staff and interns.
OTHER_STARTS = ["/pessoal-servidores?visao=1&vinculo=3&nmvinculo=CEDIDOS%2FRECEBIDOS",
                "/pessoal-servidores?visao=1&vinculo=6&nmvinculo=ESTAGIARIOS",
                "/pessoal-servidores?visao=1&vinculo=2&nmvinculo=COMISSIONADOS"]


def kind_of(url):
    query = query_of(url)
    picks = tuple((k, tuple(query[k])) for k in METHOD_KEYS if k in query)
    return (urllib.parse.urlsplit(url).path, tuple(query.get("visao", [])), tuple(sorted(query)), picks)


# The procurement screens below the web folder answer with these reports.
SCREENS = {"1": "/contratos", "2": "/licitacoes", "3": "/fornecedores", "4": "/produtos"}


def level_of(url):
    """The report and level a page shows."""
    path, query = urllib.parse.urlsplit(url).path, query_of(url)
    if path.endswith("/index.asp"):
        path = SCREENS.get(query.get("item", [""])[0], path)
    return path, query.get("visao", ["1"])[0]


def trail_length(trail):
    return len(trail.split(SEPARATOR)) if trail else 0


def visao(url):
    try:
        return int(query_of(url).get("visao", ["1"])[0])
    except ValueError:
        return 0


def crawl(base):
    starts = [base + "/", base + "/?banco=DW_CAMARA"] + [base + s for s in OTHER_STARTS]
    # (address, depth, the page it was found on, history, the trail length it should show)
    queue = collections.deque((s, 0, "(início)", "", None) for s in starts)
    seen = set(starts)
    per_kind = collections.Counter()
    problems = []
    titles = collections.defaultdict(set)
    fetched = fresh = 0
    while queue and fetched < MAX_PAGES:
        url, depth, parent, history, trail_expected = queue.popleft()
        status, content_type, body = fetch(url, history)
        fetched += 1
        where = "%s (from %s)" % (url[len(base):], parent[len(base):] if parent.startswith(base) else parent)
        if status == 404 or status >= 500:
            problems.append("%d: %s" % (status, where))
            continue
        if not content_type.startswith("text/html"):
            if url.lower().endswith((".png", ".gif", ".jpg", ".svg")) and not content_type.startswith("image/"):
                problems.append("no image (%s): %s" % (content_type, where))
            continue
        text = body.decode("utf-8", "replace")
        if history:
            check_fresh(url, where, text, problems)
            fresh += 1
        page = Page()
        page.feed(text)
        if UNKNOWN_LEVEL in text:
            problems.append("unknown level: %s" % where)
        if COMPONENT_ERROR in text and not page.expected_error:
            at = text.index(COMPONENT_ERROR)
            problems.append("component error %r: %s" % (text[at:at + 160], where))
        if page.title is not None and status == 200:
            titles[" ".join(page.title.split())].add(level_of(url))
        if page.title and MARKUP.search(page.title):
            problems.append("markup in the title %r: %s" % (page.title, where))
        if page.database_names:
            problems.append("a database named %s in place of its entity: %s" % (sorted(page.database_names), where))
        if url == base + "/":
            if page.headings[:len(THEMES)] != THEMES:
                problems.append("the index's headings: %r" % page.headings)
            repeated = sorted({t for t in page.link_texts if t and page.link_texts.count(t) > 1})
            if repeated:
                problems.append("the index repeats the link texts %r" % repeated)
        if trail_expected is not None and trail_length(page.trail) != trail_expected:
            problems.append("a trail of %d rows, not %d: %s" % (trail_length(page.trail), trail_expected, where))
        dropped = set()
        found = []
        for raw in page.links:
            found.append((absolute(url, raw), page.trail or "", None))
        for raw, row_id, legend in page.row_links:
            link = absolute(url, raw)
            if not link:
                continue
            target, here = urllib.parse.urlsplit(link), urllib.parse.urlsplit(url)
            expected = None
            if target.path == here.path:
                have, keeps = query_of(url), query_of(link)
                dropped.update(k for k in VISITOR_FILTERS if k in have and k not in keeps)
                # A full trail (a row for each level above) grows by the clicked row.
                if visao(link) == visao(url) + 1 and trail_length(page.trail) == visao(url) - 1 and row_id:
                    expected = visao(url)
            found.append((link, history_after(page, row_id, legend, raw), expected))
        if dropped:
            problems.append("row links drop %s: %s" % (", ".join(sorted(dropped)), where))
        if depth >= MAX_DEPTH:
            continue
        for link, next_history, expected in found:
            if not link or link in seen:
                continue
            seen.add(link)
            kind = kind_of(link)
            if per_kind[kind] >= PER_KIND:
                continue
            per_kind[kind] += 1
            queue.append((link, depth + 1, url, next_history, expected))
    for title, levels in sorted(titles.items()):
        if len(levels) > 1:
            problems.append("one title for %d report levels, %r: %s" % (len(levels), title, sorted(levels)))
    return fetched, fresh, problems


def main():
    base = sys.argv[1].rstrip("/")
    fetched, fresh, problems = crawl(base)
    print("crawl: %d addresses fetched, %d of them again without the history" % (fetched, fresh))
    for p in problems:
        print("  " + p)
    if problems:
        print("crawl: %d problems" % len(problems))
        sys.exit(1)
    if fetched < 200:
        print("crawl: only %d addresses reached" % fetched)
        sys.exit(1)


if __name__ == "__main__":
    main()
