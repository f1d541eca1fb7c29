// The online high score table beside the game, where a score service (zandrel-scores) answers:
// the best ten and today's round's best ten, each with how often it was watched, the entries
// sent from this browser marked, a button that makes the next round today's round, and after
// each round that reached its end an offer to send it, its answer telling its rank of the
// table's entries and a daily round's rank of the day. Every round is played on a ticket the
// page asks the service for while the player types the name (the game asks through
// platform/web/host.js); a round that got none is not offered. A ticket that took no round (the
// page was left in the middle of it) is kept in the browser and serves the next round of its
// kind while it has time, so that an abandoned round
// costs the table no attempt. Before today's round the game asks, through the page, whether the
// name has played it today; the page says so too. The service is the page's own site unless
// <meta name="zandrel-scores" content="https://..."> names another (which the page's security
// policy must then allow in connect-src). Where no service answers, nothing of this shows and
// the game is as it always is; where the table showed before and the network is off now (the page
// came from the browser's own copy), the table says that it cannot be reached. Everything shown
// from the table is set as text, never as HTML.
'use strict';

const onlineTable = (function () {
  const panel = document.getElementById('online');
  const list = document.getElementById('online-scores');
  const offer = document.getElementById('online-offer');
  const sendButton = document.getElementById('online-send');
  const status = document.getElementById('online-status');
  const dailyHeading = document.getElementById('daily-heading');
  const dailyList = document.getElementById('daily-scores');
  const dailyButton = document.getElementById('daily-play');
  const TABLE_LENGTH = 10;
  // The tickets handed to the game lately: a kept round holding one of them may be sent.
  const KEPT_TICKETS = 8;
  // The ids of the entries this browser sent, to mark them in the table.
  const OWN_ENTRIES_KEY = 'zandrel-online-entries';
  // Set once the table has shown in this browser.
  const SEEN_KEY = 'zandrel-online-seen';
  // The tickets handed to the game that took no round yet, one of each kind:
  // {normal: {ticket, seed, expires}, daily: {...}}.
  const SPARE_KEY = 'zandrel-online-spare';
  // A spare ticket serves a round only while this much of it is left (ms): a round, and pauses.
  const SPARE_LEAST_LEFT = 10 * 60 * 1000;

  const configured = document.querySelector('meta[name="zandrel-scores"]');
  // The page's own folder by default, as every address of the page: the service serves the page
  // at its root, and a page on another host asks there and finds nothing.
  const service = new URL((configured && configured.content) || './', location.href);
  const sameSite = service.origin === location.origin;
  const api = (path) => new URL('api/v1/' + path, service);

  let onChange = () => {};
  let roundToSend = null;
  let reachable = false;
  let dailyNext = false;
  const tickets = [];

  function remember(key, value) {
    try {
      localStorage.setItem(key, value);
    } catch (error) {
      // storage switched off: not remembered
    }
  }
  function recall(key) {
    try {
      return localStorage.getItem(key);
    } catch (error) {
      return null;
    }
  }

  function ownEntries() {
    try {
      return new Set(JSON.parse(recall(OWN_ENTRIES_KEY) || '[]'));
    } catch (error) {
      return new Set(); // nothing marked
    }
  }
  function rememberOwnEntry(id) {
    const entries = ownEntries();
    entries.add(id);
    remember(OWN_ENTRIES_KEY, JSON.stringify([...entries].slice(-100)));
  }

  function showPanel() {
    if (panel.hidden) {
      panel.hidden = false;
      onChange();
    }
  }

  async function askService(path, options) {
    const response = await fetch(api(path), options);
    const answer = await response.json().catch(() => null);
    return { status: response.status, answer };
  }

  function entryRow(entry, own) {
    const item = document.createElement('li');
    if (own.has(entry.id)) item.classList.add('own');
    const rank = document.createElement('span');
    rank.className = 'rank';
    rank.textContent = String(entry.rank);
    const name = document.createElement('span');
    name.className = 'name';
    // The empty name is a name, as on the game's own table.
    name.textContent = entry.name === '' ? pageText('noName') : String(entry.name);
    const score = document.createElement('span');
    score.className = 'score';
    score.textContent = String(entry.score);
    item.append(rank, name, score);
    // How often its recording was fetched to be watched, where the service says.
    if (Number.isInteger(entry.watched) && entry.watched >= 0) {
      const watched = document.createElement('span');
      watched.className = 'watched';
      watched.textContent = pageText('watchedCount', { count: String(entry.watched) });
      watched.title = pageText('watchedTitle', { count: String(entry.watched) });
      item.append(watched);
    }
    // Watched in this page, which plays only recordings of its own site.
    if (sameSite && Number.isInteger(entry.id)) {
      const watch = document.createElement('a');
      watch.href = '?play=' + encodeURIComponent(api('rounds/' + entry.id + '/recording').pathname);
      watch.textContent = pageText('watch');
      watch.title = pageText('watchTitle', { name: String(entry.name) });
      item.append(watch);
    }
    // The entry's own page on the service, which shows its round where it is shared.
    if (Number.isInteger(entry.id)) {
      item.append(sharing.shareLink(new URL('r/' + entry.id, service).href,
        pageText('shareTitle', { name: String(entry.name), score: String(entry.score) })));
    }
    return item;
  }

  function rows(entries, emptyText) {
    const own = ownEntries();
    const items = entries.map((entry) => entryRow(entry, own));
    if (items.length === 0) {
      const item = document.createElement('li');
      item.textContent = pageText(emptyText);
      items.push(item);
    }
    return items;
  }

  // A table's lines as the service answered them, or null for an answer that is not one.
  async function tableLines(query) {
    const { status: code, answer } = await askService('scores?' + query);
    if (code !== 200 || !answer || !Array.isArray(answer.scores)) return null;
    return answer.scores;
  }

  // Today's round's table, under the whole table; hidden where the service has no daily round.
  async function refreshDaily() {
    let day = null;
    let lines = null;
    try {
      const { status: code, answer } = await askService('daily');
      if (code === 200 && answer && /^\d{4}-\d\d-\d\d$/.test(answer.day)) {
        day = answer.day;
        lines = await tableLines('limit=' + TABLE_LENGTH + '&day=' + day);
      }
    } catch (error) {
      // shown as no daily round
    }
    const shown = lines !== null;
    dailyHeading.hidden = dailyList.hidden = dailyButton.hidden = !shown;
    if (!shown) return;
    dailyHeading.textContent = pageText('dailyTable', { day });
    dailyList.replaceChildren(...rows(lines, 'dailyEmpty'));
  }

  // Fetches the best ten and shows them; false where no service answers as one.
  async function refresh() {
    let scores;
    try {
      scores = await tableLines('limit=' + TABLE_LENGTH);
      if (scores === null) return false;
    } catch (error) {
      // No answer at all: the network is off, or the service is down.
      if (recall(SEEN_KEY)) {
        reachable = false;
        list.replaceChildren();
        offer.hidden = true;
        dailyHeading.hidden = dailyList.hidden = dailyButton.hidden = true;
        status.textContent = pageText('notReached');
        showPanel();
      }
      return false;
    }
    reachable = true;
    remember(SEEN_KEY, '1');
    list.replaceChildren(...rows(scores, 'onlineEmpty'));
    await refreshDaily();
    showPanel();
    return true;
  }

  function spares() {
    try {
      const kept = JSON.parse(recall(SPARE_KEY) || '{}');
      return kept && typeof kept === 'object' ? kept : {};
    } catch (error) {
      return {};
    }
  }
  function keepSpares(kept) {
    remember(SPARE_KEY, JSON.stringify(kept));
  }
  // The kept ticket of that kind, taken, where it still has time for a round.
  function takeSpare(daily) {
    const kept = spares();
    const kind = daily ? 'daily' : 'normal';
    const spare = kept[kind];
    delete kept[kind];
    keepSpares(kept);
    if (!spare || typeof spare.ticket !== 'string' || !Number.isInteger(spare.seed) ||
        !(spare.expires - Date.now() >= SPARE_LEAST_LEFT)) return null;
    return spare;
  }

  // A ticket for the game's next round: {ticket, seed}. Today's round when the game asks for it
  // (D on its second title picture) or the player chose it here.
  async function askTicket(daily) {
    const askDaily = daily || dailyNext;
    const spare = takeSpare(askDaily);
    if (spare) {
      handedOut(spare, askDaily);
      return { ticket: spare.ticket, seed: spare.seed };
    }
    const { status: code, answer } = await askService('tickets', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ daily: askDaily }),
    });
    if (code !== 201 || !answer || typeof answer.ticket !== 'string' || !answer.ticket ||
        !Number.isInteger(answer.seed) || answer.seed < 0 || answer.seed > 0xFFFFFFFF) {
      throw new Error('no ticket (HTTP ' + code + ')');
    }
    if (askDaily && dailyNext) {
      dailyNext = false;
      status.textContent = '';
    }
    const ticket = { ticket: answer.ticket, seed: answer.seed, expires: Date.parse(answer.expires) };
    handedOut(ticket, askDaily);
    return { ticket: ticket.ticket, seed: ticket.seed };
  }

  // A ticket went to the game: a kept round may be sent on it, and until one holds it, it is
  // the spare of its kind.
  function handedOut(ticket, daily) {
    tickets.push(ticket.ticket);
    if (tickets.length > KEPT_TICKETS) tickets.shift();
    const kept = spares();
    kept[daily ? 'daily' : 'normal'] = ticket;
    keepSpares(kept);
  }

  // Whether the name (as the game keeps it) has played today's round: {played, score, rank,
  // entries}. Said on the page too.
  async function askStanding(name) {
    const { status: code, answer } =
      await askService('daily?name=' + encodeURIComponent(name));
    if (code !== 200 || !answer || typeof answer.day !== 'string') {
      throw new Error('no answer (HTTP ' + code + ')');
    }
    const played = answer.played;
    if (!played || !Number.isInteger(played.score) || !Number.isInteger(played.rank) ||
        !Number.isInteger(played.entries)) {
      return { played: false, score: 0, rank: 0, entries: 0 };
    }
    status.textContent = pageText('playedToday', {
      name: name === '' ? pageText('noName') : name,
      score: String(played.score),
      rank: String(played.rank),
      entries: pageText.count(played.entries),
    });
    return { played: true, score: played.score, rank: played.rank, entries: played.entries };
  }

  // Whether a recording holds one of the tickets handed to the game (as the text of its ticket
  // section); that ticket is then no spare any more.
  function playedOnTicket(bytes) {
    const text = new TextDecoder('latin1').decode(bytes);
    const kept = spares();
    for (const kind of Object.keys(kept)) {
      if (kept[kind] && typeof kept[kind].ticket === 'string' && text.includes(kept[kind].ticket)) {
        delete kept[kind];
      }
    }
    keepSpares(kept);
    return tickets.some((ticket) => text.includes(ticket));
  }

  async function send() {
    if (!roundToSend) return;
    const bytes = roundToSend;
    roundToSend = null;
    offer.hidden = true;
    status.textContent = pageText('sending');
    let text;
    try {
      const { status: code, answer } = await askService('rounds', { method: 'POST', body: bytes });
      if ((code === 201 || code === 200) && answer && Number.isInteger(answer.id) &&
          Number.isInteger(answer.rank) && Number.isInteger(answer.score)) {
        rememberOwnEntry(answer.id);
        const values = { rank: String(answer.rank), score: String(answer.score), of: '' };
        // The table's entries, where the service says how many.
        if (Number.isInteger(answer.size) && answer.size >= answer.rank) {
          values.of = pageText('ofEntries', { entries: pageText.count(answer.size) });
        }
        values.onTable = pageText('onTable', values);
        const day = answer.daily;
        if (day && Number.isInteger(day.rank) && Number.isInteger(day.entries) &&
            Number.isInteger(day.score)) {
          // A daily round: its name's rank of the day, that of its first round today.
          Object.assign(values, {
            dayRank: String(day.rank), dayEntries: pageText.count(day.entries),
            dayScore: String(day.score),
          });
          text = pageText(day.first === false ? 'sentDailyAgain' : 'sentDaily', values);
        } else {
          text = pageText('sent', values);
        }
      } else if (code === 429 || code === 503) {
        text = pageText('sendLater');
      } else {
        text = pageText('refused', { reason: (answer && answer.error) || code });
      }
    } catch (error) {
      text = pageText('notReached');
    }
    status.textContent = text;
    await refresh();
  }
  // After the page's buttons, the keys go back to the game.
  function giveKeysBack(button) {
    button.blur();
    document.getElementById('canvas').focus();
  }
  sendButton.addEventListener('click', () => {
    send();
    giveKeysBack(sendButton);
  });
  dailyButton.addEventListener('click', () => {
    dailyNext = true;
    offer.hidden = true;
    status.textContent = pageText('dailyNext');
    giveKeysBack(dailyButton);
  });

  return {
    // `changed` is called when the panel appears, since the picture then has less room.
    start(changed) {
      onChange = changed;
      refresh();
    },
    // Whether a score service answered: the game then offers today's round and asks for
    // tickets.
    found() {
      return reachable;
    },
    askTicket,
    askStanding,
    // A round reached its end and was kept as a recording: offered for the table, never sent
    // unasked, if it was played on a ticket. A newer round replaces an offer not taken.
    roundKept(bytes) {
      if (panel.hidden || !reachable) return;
      roundToSend = null;
      offer.hidden = true;
      if (!playedOnTicket(bytes)) {
        status.textContent = pageText('noTicket');
        return;
      }
      roundToSend = bytes;
      status.textContent = '';
      offer.hidden = false;
    },
  };
})();
