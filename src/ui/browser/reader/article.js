// Runs after Readability's source in the program's own script world of a loaded
// page: the page's scripts can neither see it nor change what it reads, and it
// reads a copy of the document, so the page on screen stays as it is. Two calls:
// lexivaneReader.extract(limit) finds the article and names its links;
// lexivaneReader.finish(entries) marks the links to entries and gives it all.
// A limit reads only the beginning of a long article, about that many characters
// of its text, for a first look in a moment: the whole of a long one takes the
// extraction a good part of a second and several times its size in memory.
var lexivaneReader = (function () {
  "use strict";
  // A page past this many elements is no article anyone reads in a pane, and
  // walking it would hold the page up.
  var MOST_ELEMENTS = 60000;
  var DROPPED = "script,style,link,meta,base,iframe,frame,frameset,object,embed,applet," +
    "form,input,button,select,textarea,noscript,template,svg,math,audio,video,canvas," +
    "dialog,portal,title";
  var KEPT_ATTRIBUTES = ["alt", "colspan", "rowspan", "scope", "headers", "lang",
    "dir", "width", "height", "start", "reversed", "type", "id"];
  // What sites put around an article and Readability may keep: edit links, tables
  // of contents, navigation boxes, the site's header, menus and footer.
  var FURNITURE = "nav,[role=navigation],[role=search],header,footer,#toc,.toc,.mw-editsection," +
    ".editsection,.navbox,.vertical-navbox,.noprint,.mw-jump-link,.catlinks,#siteSub,#contentSub";
  var REGIONS = "main,[role=main],#content";
  var LINK = /^https?:/i;
  var IMAGE = /^(https?:|data:image\/(png|gif|jpeg|webp);)/i;
  var kept = null;

  // Only plain markup stays: no element that runs, loads a frame or sends a form,
  // no event or style attribute, no address but the web's.
  function clean(root) {
    root.querySelectorAll(DROPPED).forEach(function (e) { e.remove(); });
    root.querySelectorAll("*").forEach(function (e) {
      for (var i = e.attributes.length - 1; i >= 0; --i) {
        var name = e.attributes[i].name.toLowerCase();
        var value = e.attributes[i].value.trim();
        var keep = KEPT_ATTRIBUTES.indexOf(name) >= 0;
        if (name === "href")
          keep = e.localName === "a" && LINK.test(value);
        else if (name === "src")
          keep = e.localName === "img" && IMAGE.test(value);
        if (!keep)
          e.removeAttribute(e.attributes[i].name);
      }
    });
  }

  function text(node) {
    return (node.textContent || "").replace(/\s+/g, " ").trim();
  }

  function isHeading(e) {
    return /^h[2-6]$/.test(e.localName);
  }

  // The paragraphs before the first section heading, leaving out those inside a
  // table or a figure (an infobox's).
  function opening(body) {
    var found = [];
    var all = body.querySelectorAll("p,h2,h3,h4,h5,h6");
    for (var i = 0; i < all.length; ++i) {
      var e = all[i];
      if (isHeading(e))
        break;
      if (e.closest("table,figure,aside") || text(e) === "")
        continue;
      found.push({ html: e.outerHTML, text: text(e) });
    }
    return found;
  }

  function firstImage(body) {
    var image = body.querySelector("img[src]");
    if (!image)
      return { url: "", caption: "" };
    var figure = image.closest("figure");
    var caption = figure ? figure.querySelector("figcaption") : null;
    return { url: image.getAttribute("src"), caption: caption ? text(caption) : "" };
  }

  // The element that holds the article on most sites, when it holds most of the
  // page's text; else the whole body.
  function region() {
    var body = document.body;
    if (!body)
      return document.documentElement;
    var whole = (body.textContent || "").length;
    var found = document.querySelector(REGIONS);
    if (!found) {
      var articles = document.getElementsByTagName("article");
      found = articles.length === 1 ? articles[0] : null;
    }
    if (found && (found.textContent || "").length * 2 >= whole)
      return found;
    return body;
  }

  // Copies `from` under `into` in document order, node by node, while the budget
  // lasts (characters of text); tells whether anything was left out. A loop, not
  // recursion: a hostile page may nest elements deeper than the stack goes.
  function copyUpTo(from, into, budget) {
    var doc = into.ownerDocument;
    var node = from;
    var parent = into;
    for (;;) {
      if (budget.left <= 0)
        return true;
      var copy = parent.appendChild(doc.importNode(node, false));
      if (node.nodeType === Node.TEXT_NODE)
        budget.left -= node.length;
      if (node.firstChild) {
        node = node.firstChild;
        parent = copy;
        continue;
      }
      while (node !== from && !node.nextSibling) {
        node = node.parentNode;
        parent = parent.parentNode;
      }
      if (node === from)
        return false;
      node = node.nextSibling;
    }
  }

  // Copying the whole page made Readability walk and score the site around the
  // article too: a document of the page's address and head (for links and the
  // title) that holds only a copy of the article's region, its furniture gone;
  // with a limit, only the region's beginning.
  function copyOfRegion(limit) {
    var copy = document.cloneNode(false);
    var html = copy.appendChild(copy.createElement("html"));
    var head = html.appendChild(copy.createElement("head"));
    if (document.head)
      document.head.querySelectorAll("title,meta,base").forEach(function (e) {
        head.appendChild(copy.importNode(e, true));
      });
    var body = html.appendChild(copy.createElement("body"));
    var from = region();
    var wholeBody = from === document.body || from === document.documentElement;
    var partial = false;
    if (limit > 0) {
      var children = wholeBody ? Array.from(from.childNodes) : [from];
      var budget = { left: limit };
      for (var i = 0; i < children.length && !partial; ++i)
        partial = copyUpTo(children[i], body, budget);
    } else if (wholeBody) {
      from.childNodes.forEach(function (n) { body.appendChild(copy.importNode(n, true)); });
    } else {
      body.appendChild(copy.importNode(from, true));
    }
    body.querySelectorAll(FURNITURE).forEach(function (e) { e.remove(); });
    return { document: copy, partial: partial };
  }

  // Always an object: no answer at all means the page went away.
  function extract(limit) {
    kept = null;
    try {
      return extractFrom(limit);
    } catch (error) {
      return { found: false, reason: String(error) };
    }
  }

  function extractFrom(limit) {
    if (!/^(https?|file):$/.test(location.protocol))
      return { found: false, reason: "not a web page" };
    if (document.getElementsByTagName("*").length > MOST_ELEMENTS)
      return { found: false, reason: "too large" };
    var read = copyOfRegion(limit || 0);
    // The article's element itself, not its markup: it lives in the copy, a
    // document without a window, where nothing runs or loads. Classes are kept
    // only because clean() drops every one of them anyway: Readability's own
    // pass over them cost a tenth of its time on a long article.
    var result = new Readability(read.document, { maxElemsToParse: MOST_ELEMENTS,
      disableJSONLD: true, keepClasses: true,
      serializer: function (element) { return element; } }).parse();
    var partial = read.partial;
    if (!result || !result.content)
      return { found: false, reason: "no article", partial: partial };
    var body = result.content;
    clean(body);
    var linkText = 0;
    var links = {};
    body.querySelectorAll("a").forEach(function (a) {
      linkText += text(a).length;
      if (a.hasAttribute("href"))
        links[a.getAttribute("href")] = true;
    });
    // Counting a long article's text without making it (node by node) was tried:
    // it spares the megabytes this makes, but then nothing sets off the script
    // engine's collection here, and it keeps the copy's garbage (tens of
    // megabytes) for long after.
    kept = { title: result.title || document.title || "", body: body, partial: partial,
      textLength: text(body).length, linkTextLength: linkText };
    return { found: true, partial: partial, links: Object.keys(links) };
  }

  function finish(entries) {
    if (!kept)
      return {};
    var entrySet = {};
    (entries || []).forEach(function (address) { entrySet[address] = true; });
    kept.body.querySelectorAll("a[href]").forEach(function (a) {
      if (entrySet[a.getAttribute("href")] === true) {
        a.setAttribute("class", "entry");
        a.setAttribute("title", "An entry of this dictionary");
      }
    });
    var image = firstImage(kept.body);
    var article = { title: kept.title, content: kept.body.innerHTML,
      opening: opening(kept.body), imageUrl: image.url, imageCaption: image.caption,
      textLength: kept.textLength, linkTextLength: kept.linkTextLength, partial: kept.partial };
    kept = null;
    return article;
  }

  return { extract: extract, finish: finish };
})();
