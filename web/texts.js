// The page's words, one table for each language the game speaks: a third language is one more
// table. The page speaks the first of them among the browser's languages, English otherwise,
// as the game does (shell/Language.h), and writes its words into the elements that name one:
// data-text for the element's text, data-title for its tooltip, data-label for its name to
// assistive technology.
'use strict';

const pageText = (function () {
  const tables = {
    en: {
      controls: 'Mouse aims, left button fires, right button reloads, a pointer at the edge ' +
        'scrolls · Keyboard: arrows aim, Ctrl fires, R reloads · Space goes on · O options · ' +
        'P pauses · F12 ends a round · Esc leaves · Touch: tap fires, two fingers reload · ' +
        'Gamepad: stick aims, A fires, X reloads, Y options, Start pauses',
      licences: 'Licences',
      nameField: 'Your name',
      fullScreen: 'Full screen',
      fullScreenTitle: 'Full screen (Alt+Enter)',
      loading: 'Loading Zandrel…',
      loadingMegabytes: 'Loading Zandrel… {megabytes} MB',
      starting: 'Starting…',
      ended: 'The game has ended.',
      playAgain: 'Play again',
      reload: 'Reload',
      onlineTable: 'Online high scores',
      onlineEmpty: 'No rounds yet: be the first.',
      watch: 'Watch',
      watchTitle: 'Watch the round of {name}',
      watchedCount: '{count}\u00d7',
      watchedTitle: 'Watched {count} times',
      share: 'Share',
      shareTitle: '{name}: {score} points in Zandrel',
      linkCopied: 'Link copied',
      shareFailed: 'Not shared',
      sendOffer: 'Your round is recorded. Send it to the online table? The service plays it again to check the score.',
      send: 'Send',
      sending: 'Sending…',
      onTable: 'On the table: rank {rank}{of} with {score} points.',
      ofEntries: ' of {entries}',
      sent: '{onTable}',
      sentDaily: '{onTable} Today: rank {dayRank} of {dayEntries}.',
      sentDailyAgain: '{onTable} Today counts your first round, {dayScore} points: rank {dayRank} of {dayEntries}.',
      playedToday: '{name} has played today\'s round already: {score} points, rank {rank} of {entries}. Today\'s table keeps that first round.',
      noName: '(no name)',
      sendLater: 'The online table is busy: try again with your next round.',
      refused: 'The online table did not take the round: {reason}',
      notReached: 'The online table could not be reached.',
      noTicket: 'This round was played without a ticket of the online table, so it cannot be sent.',
      dailyTable: 'Today\'s round, {day}',
      dailyEmpty: 'No one has played it yet.',
      playDaily: 'Play today\'s round',
      playDailyTitle: 'The same round for everyone today (on the second title picture: D)',
      dailyNext: 'Your next round is today\'s round.',
      recordings: 'Recordings',
      recordingsTitle: 'Watch and save the recordings of your rounds',
      noRecordings: 'No rounds recorded yet.',
      recordingEntry: '{date} · {name} · {score} points',
      save: 'Save',
      video: 'Video',
      videoTitle: 'Make a video of the round to share (WebM, with its sound)',
      videoMaking: 'Making the video',
      videoSave: 'Save the video ({megabytes} MB)',
      videoFailed: 'No video: {reason}',
      recordingEnded: 'The recording has ended.',
      watchAgain: 'Watch again',
      watchControls: 'F: four times as fast, and again at its own pace · Space: pause and go on · ' +
        'Left, Right: 10 seconds back or forth · Esc: stop · Gamepad: Start pauses, the shoulder ' +
        'buttons skip, B stops',
      play: 'Play',
      recordingNotHere: 'only recordings from this site can be watched here',
      recordingDidNotArrive: 'The recording could not be loaded: {reason}',
      couldNotLoad: 'Zandrel could not be loaded: {reason}',
      didNotArrive: 'Zandrel could not be loaded: {file} did not arrive.',
      couldNotStart: 'Zandrel could not start.',
      stopped: 'Zandrel stopped: {reason}',
      filesNotKept: 'This browser keeps no files for this page: your name and high scores ' +
        'will not be kept this time.',
      filesNotLoaded: 'Your saved name and high scores could not be loaded: they will not be ' +
        'kept this time, and the saved ones stay as they are.',
      writeFailed: 'Your name and high scores can no longer be saved in this browser: the ' +
        'game goes on and keeps them while this page is open.',
    },
    de: {
      controls: 'Maus zielt, linke Taste schießt, rechte Taste lädt nach, Zeiger am Rand rollt ' +
        'das Bild · Tastatur: Pfeile zielen, Strg schießt, R lädt nach · Leertaste geht weiter · ' +
        'O Optionen · P hält an · F12 beendet eine Runde · Esc verlässt · Touch: Tippen schießt, ' +
        'zwei Finger laden nach · Gamepad: Stick zielt, A schießt, X lädt nach, Y Optionen, ' +
        'Start hält an',
      licences: 'Lizenzen',
      nameField: 'Dein Name',
      fullScreen: 'Vollbild',
      fullScreenTitle: 'Vollbild (Alt+Enter)',
      loading: 'Zandrel wird geladen…',
      loadingMegabytes: 'Zandrel wird geladen… {megabytes} MB',
      starting: 'Zandrel startet…',
      ended: 'Das Spiel ist zu Ende.',
      playAgain: 'Noch einmal spielen',
      reload: 'Neu laden',
      onlineTable: 'Online-Bestenliste',
      onlineEmpty: 'Noch keine Runde: sei die Erste oder der Erste.',
      watch: 'Ansehen',
      watchTitle: 'Die Runde von {name} ansehen',
      watchedCount: '{count}\u00d7',
      watchedTitle: '{count}-mal angesehen',
      share: 'Teilen',
      shareTitle: '{name}: {score} Punkte in Zandrel',
      linkCopied: 'Link kopiert',
      shareFailed: 'Nicht geteilt',
      sendOffer: 'Deine Runde ist aufgezeichnet. An die Online-Bestenliste senden? Der Dienst spielt sie nach, um die Punkte zu prüfen.',
      send: 'Senden',
      sending: 'Wird gesendet…',
      onTable: 'In der Bestenliste: Platz {rank}{of} mit {score} Punkten.',
      ofEntries: ' von {entries}',
      sent: '{onTable}',
      sentDaily: '{onTable} Heute: Rang {dayRank} von {dayEntries}.',
      sentDailyAgain: '{onTable} Heute zählt deine erste Runde, {dayScore} Punkte: Rang {dayRank} von {dayEntries}.',
      playedToday: '{name} hat die Runde des Tages heute schon gespielt: {score} Punkte, Rang {rank} von {entries}. Für heute zählt diese erste Runde.',
      noName: '(ohne Namen)',
      sendLater: 'Die Online-Bestenliste ist beschäftigt: versuch es mit deiner nächsten Runde.',
      refused: 'Die Online-Bestenliste hat die Runde nicht angenommen: {reason}',
      notReached: 'Die Online-Bestenliste ist nicht erreichbar.',
      noTicket: 'Diese Runde wurde ohne Ticket der Online-Bestenliste gespielt und kann nicht gesendet werden.',
      dailyTable: 'Runde des Tages, {day}',
      dailyEmpty: 'Noch hat sie niemand gespielt.',
      playDaily: 'Runde des Tages spielen',
      playDailyTitle: 'Heute für alle dieselbe Runde (auf dem zweiten Titelbild: D)',
      dailyNext: 'Deine nächste Runde ist die Runde des Tages.',
      recordings: 'Aufzeichnungen',
      recordingsTitle: 'Die Aufzeichnungen deiner Runden ansehen und speichern',
      noRecordings: 'Noch keine Runde aufgezeichnet.',
      recordingEntry: '{date} · {name} · {score} Punkte',
      save: 'Speichern',
      video: 'Video',
      videoTitle: 'Ein Video der Runde zum Teilen machen (WebM, mit Ton)',
      videoMaking: 'Das Video entsteht',
      videoSave: 'Video speichern ({megabytes} MB)',
      videoFailed: 'Kein Video: {reason}',
      recordingEnded: 'Die Aufzeichnung ist zu Ende.',
      watchAgain: 'Noch einmal ansehen',
      watchControls: 'F: viermal so schnell und wieder im eigenen Tempo · Leertaste: anhalten und ' +
        'weiter · Links, Rechts: 10 Sekunden zurück oder vor · Esc: beenden · Gamepad: Start hält ' +
        'an, die Schultertasten springen, B beendet',
      play: 'Spielen',
      recordingNotHere: 'hier lassen sich nur Aufzeichnungen von dieser Seite ansehen',
      recordingDidNotArrive: 'Die Aufzeichnung konnte nicht geladen werden: {reason}',
      couldNotLoad: 'Zandrel konnte nicht geladen werden: {reason}',
      didNotArrive: 'Zandrel konnte nicht geladen werden: {file} ist nicht angekommen.',
      couldNotStart: 'Zandrel konnte nicht starten.',
      stopped: 'Zandrel wurde abgebrochen: {reason}',
      filesNotKept: 'Dieser Browser speichert für diese Seite keine Dateien: Name und ' +
        'Bestenliste werden diesmal nicht behalten.',
      filesNotLoaded: 'Der gespeicherte Name und die Bestenliste konnten nicht geladen werden: ' +
        'Diesmal wird nichts behalten, und die gespeicherten bleiben, wie sie sind.',
      writeFailed: 'Name und Bestenliste können in diesem Browser nicht mehr gespeichert ' +
        'werden: Das Spiel geht weiter und behält sie, solange die Seite offen ist.',
    },
  };

  // "de" of "de-AT"; the browser's languages, best first.
  const preferred = navigator.languages && navigator.languages.length
    ? navigator.languages : [navigator.language || ''];
  const language = preferred.map((tag) => tag.split(/[-_]/)[0].toLowerCase())
    .find((code) => Object.hasOwn(tables, code)) || 'en';
  const words = tables[language];

  // A text of the page, its {name}s replaced by values[name]; numbers are written with one
  // decimal as the language writes them (1.5 or 1,5).
  function text(key, values = {}) {
    return words[key].replace(/\{(\w+)\}/g, (_, name) => {
      const value = values[name];
      return typeof value === 'number'
        ? value.toLocaleString(language, { minimumFractionDigits: 1, maximumFractionDigits: 1 })
        : String(value);
    });
  }

  // A count as the language writes it, its thousands apart from five digits on (41,207; 4567),
  // as the game writes them.
  text.count = (count) => count.toLocaleString(language, { useGrouping: 'min2' });

  document.documentElement.lang = language;
  for (const element of document.querySelectorAll('[data-text]')) {
    element.textContent = text(element.dataset.text);
  }
  for (const element of document.querySelectorAll('[data-title]')) {
    element.title = text(element.dataset.title);
  }
  for (const element of document.querySelectorAll('[data-label]')) {
    element.setAttribute('aria-label', text(element.dataset.label));
  }
  return text;
})();
