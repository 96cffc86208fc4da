/*
 * Builds the table of menu texts, in which each entry holds one text in English, French, Italian,
 * German, Spanish and Dutch, in that order. items() makes a table of blank entries and hands it by
 * reference to one function after another, each filling the numbers of its own group of screens.
 * The numbers of the functions do not overlap, so the order of the calls does not matter. The
 * table carries no names: an entry is known by its number alone, and a text has to stay at its
 * number. write() builds the table afresh and passes it on to be written.
 */
#include "tools/content/ContentMenuText.h"

#include "tools/content/ContentOutput.h"

namespace content
{

namespace
{

using Item = ContentText::Item;
using Items = std::vector<Item>;

// Every language the same text (numbers, names).
Item same(const char* text)
{
    // The entry is filled by position, one text per language, so a further language would need one
    // more text here and in each entry below. With an empty text this also makes the blank entry
    // that items() starts from.
    return {text, text, text, text, text, text};
}

// The quick-game record's name, the five tournaments with their descriptions and the rounds
// they are played in.
void tournamentTexts(Items& items)
{
    // The same words stand at 33 as a screen title and at 45 as a main menu entry. The three are
    // not linked, so a new name for the quick game has to go into each of them.
    items[1] = {"Quick Game",      "Partie rapide",  "Partita veloce",
                "Schnelles Spiel", "Partida rápida", "Snel spel"};
    // The names at 2 to 6 and the descriptions at 7 to 11 run in the same order, five apart: Grand
    // Masters at 2 is described at 7, Legs Cup at 6 is described at 11. A tournament moved in one
    // run has to move in the other.
    items[2] = same("Grand Masters");
    // "Double in" means that a player's score only starts to count with a hit on a double. Item 8
    // says the same in full, so the name and that description belong together.
    items[3] = {"Double In Classic",   "Classique double",      "Classico doppio in",
                "Double-In-Klassiker", "Clásico doble entrada", "Dubbel-in klassieker"};
    items[4] = {"Open Championship",    "Championnat open",   "Campionato open",
                "Offene Meisterschaft", "Campeonato abierto", "Open kampioenschap"};
    // The start score is part of the name and comes again in item 10. Both are plain text, so
    // another start score would mean editing twelve strings.
    items[5] = {"301 Shootout", "Duel 301",  "Sfida 301",
                "301-Shootout", "Duelo 301", "301-shoot-out"};
    // A leg is "manche" in the French texts, while the other languages keep the English word. A
    // new text about legs has to follow this, or one thing gets two names on the French screens.
    items[6] = {"Legs Cup",   "Coupe des manches", "Coppa dei leg",
                "Legs-Pokal", "Copa de legs",      "Legs-beker"};
    // The number of rounds and the start score are written out in each language. Nothing here
    // works them out, so a change to a tournament's rounds has to be carried by hand into its
    // description, here and in the four items that follow.
    items[7] = {"Six rounds of 501 played in sets; the matches grow longer as you go.",
                "Six tours de 501 en sets ; les matchs s'allongent à chaque tour.",
                "Sei turni di 501 a set; le partite si allungano turno dopo turno.",
                "Sechs Runden 501 in Sets; die Spiele werden immer länger.",
                "Seis rondas de 501 por sets; los partidos se alargan ronda a ronda.",
                "Zes rondes 501 in sets; de wedstrijden worden steeds langer."};
    // Accented letters stand in the texts as typed, so the bytes that reach the table depend on
    // the encoding this source is saved and compiled in. Saved in another one, the English column
    // would still look right while the others break.
    items[8] = {"Five rounds of 501 in sets, and every leg must start on a double.",
                "Cinq tours de 501 en sets, chaque manche commence sur un double.",
                "Cinque turni di 501 a set, ogni leg inizia con un doppio.",
                "Fünf Runden 501 in Sets, jedes Leg beginnt mit einem Doppel.",
                "Cinco rondas de 501 por sets; cada leg empieza con un doble.",
                "Vijf rondes 501 in sets, elke leg begint op een dubbel."};
    items[9] = {"Five rounds of 501: first to 11 legs, then long matches in sets.",
                "Cinq tours de 501 : premier à 11 manches, puis de longs matchs en sets.",
                "Cinque turni di 501: vince chi arriva a 11 leg, poi lunghe partite a set.",
                "Fünf Runden 501: zuerst bis 11 Legs, dann lange Spiele in Sets.",
                "Cinco rondas de 501: al mejor de 11 legs y luego largos partidos por sets.",
                "Vijf rondes 501: eerst naar 11 legs, daarna lange wedstrijden in sets."};
    // This is the longest of the five by rounds, eight against five or six, and the one that is
    // played from 301 instead of 501.
    items[10] = {
        "Eight fast rounds of 301, played in legs.", "Huit tours rapides de 301, en manches.",
        "Otto turni veloci di 301, a leg.",          "Acht schnelle Runden 301, in Legs gespielt.",
        "Ocho rondas rápidas de 301, por legs.",     "Acht snelle rondes 301, in legs."};
    items[11] = {"Five rounds of 501 in legs, from 3 legs up to 15.",
                 "Cinq tours de 501 en manches, de 3 à 15 manches.",
                 "Cinque turni di 501 a leg, da 3 fino a 15 leg.",
                 "Fünf Runden 501 in Legs, von 3 bis zu 15 Legs.",
                 "Cinco rondas de 501 por legs, de 3 a 15 legs.",
                 "Vijf rondes 501 in legs, van 3 tot 15 legs."};
    // The match's score panel prints the round's name in the menu font in a column 126 pixels
    // wide (beside the sets heading): the rounds take their short names, the ordinals in
    // figures where the words would not fit.
    items[149] = {"1st Round", "1er tour", "1º turno", "Erste Runde", "1.ª ronda", "1e ronde"};
    // German spells the ordinal out in this item and the one before, while the other five
    // languages use figures. The choice is made per language, by what fits the column.
    items[150] = {"2nd Round", "2e tour", "2º turno", "Zweite Runde", "2.ª ronda", "2e ronde"};
    // Items 151 to 153 halve the field from 64 to 32 to 16 players, and the halving goes on at 159
    // with the quarter-final. Items 154 to 158 stand in between, so adding one per round leads
    // from one round to the next only within each of these runs.
    items[151] = {"Last 64",    "64e de finale", "Ultimi 64", "Letzte 64",
                  "Últimos 64", "Laatste 64"};
    // Italian and Spanish name this round by its matches and not by its players: 32 players meet
    // in 16 matches, hence "Sedicesimi" and "Dieciseisavos". The number in one language can't
    // simply be copied into another.
    items[152] = {"Last 32",       "32e de finale", "Sedicesimi", "Letzte 32",
                  "Dieciseisavos", "Laatste 32"};
    // Here the five languages besides English count matches: 16 players meet in 8 matches, so
    // their names speak of eighths where the English one says 16.
    items[153] = {"Last 16", "8e de finale", "Ottavi", "Achtelfinale", "Octavos", "Achtste finale"};
    // Items 154 to 158 are a second set of names for early rounds, counted in words from one to
    // five. A first round can thus be item 149 or item 154, and the two read differently in all
    // six languages.
    items[154] = {"Round One", "Tour un", "Turno uno", "Runde eins", "Ronda uno", "Ronde een"};
    items[155] = {"Round Two", "Tour deux", "Turno due", "Runde zwei", "Ronda dos", "Ronde twee"};
    items[156] = {"Round Three", "Tour trois", "Turno tre",
                  "Runde drei",  "Ronda tres", "Ronde drie"};
    items[157] = {"Round Four", "Tour quatre",  "Turno quattro",
                  "Runde vier", "Ronda cuatro", "Ronde vier"};
    items[158] = {"Round Five", "Tour cinq",   "Turno cinque",
                  "Runde fünf", "Ronda cinco", "Ronde vijf"};
    items[159] = {"Quarter-Final", "1/4 de finale", "Quarti",
                  "Viertelfinale", "Cuartos",       "Kwartfinale"};
    items[160] = {"Semi-Final", "Demi-finale", "Semifinale",
                  "Halbfinale", "Semifinal",   "Halve finale"};
    items[161] = {"Final", "Finale", "Finale", "Finale", "Final", "Finale"};
}

// The three venues, three short lines each, beside the venue picture.
void venueTexts(Items& items)
{
    // Each venue takes three entries in a fixed order: its name, a motto and its seats. Venue v,
    // counted from 0, starts at 12 + 3 * v, so Harbour Arena, v = 2, starts at 18. A fourth venue
    // would start at 21, which quickGameTexts already fills with "Country", so it would need
    // numbers elsewhere.
    items[12] = same("Arrowfield Hall");
    items[13] = {"Home of the Masters", "Le temple des Masters",  "La casa dei Masters",
                 "Heimat der Masters",  "La casa de los Masters", "Thuis van de Masters"};
    // The thousands are parted as each language does it: a comma in English, a blank in French, a
    // dot in the other four. This is why the seats are whole texts for each language and don't go
    // through same(), although the figure is one and the same.
    items[14] = {"2,000 seats",  "2 000 places",   "2.000 posti",
                 "2.000 Plätze", "2.000 asientos", "2.000 plaatsen"};
    items[15] = same("Riverside Ballroom");
    items[16] = {"Velvet and chandeliers", "Velours et lustres",    "Velluto e lampadari",
                 "Samt und Kronleuchter",  "Terciopelo y lámparas", "Fluweel en kroonluchters"};
    items[17] = {"1,200 seats",  "1 200 places",   "1.200 posti",
                 "1.200 Plätze", "1.200 asientos", "1.200 plaatsen"};
    items[18] = same("Harbour Arena");
    items[19] = {"Big stage, bigger crowd",     "Grande scène, foule immense",
                 "Grande palco, folla enorme",  "Große Bühne, viele Fans",
                 "Gran escenario, más público", "Groot podium, groter publiek"};
    items[20] = {"5,000 seats",  "5 000 places",   "5.000 posti",
                 "5.000 Plätze", "5.000 asientos", "5.000 plaatsen"};
}

// Screen titles and the main menu.
void titleTexts(Items& items)
{
    // The titles run from 27 to 40 and the main menu's entries from 45 to 50. The numbers between
    // them, 41 to 44, belong to the rules page and are filled by partyTexts, so the gap is not
    // free for a new title.
    items[27] = {"Main Menu", "Menu principal", "Menu principale",
                 "Hauptmenü", "Menú principal", "Hoofdmenu"};
    items[28] = {"Enter Your Name", "Entrez votre nom",  "Inserisci il nome",
                 "Name eingeben",   "Escribe tu nombre", "Voer je naam in"};
    items[29] = {"New or Saved",         "Nouveau ou sauvegarde", "Nuova o salvata",
                 "Neu oder gespeichert", "Nueva o guardada",      "Nieuw of opgeslagen"};
    items[30] = {"Party Games", "Jeux de soirée",  "Giochi di gruppo",
                 "Partyspiele", "Juegos de grupo", "Partyspellen"};
    items[31] = {"Player Editor",  "Éditeur de joueur", "Editor giocatore",
                 "Spieler-Editor", "Editor de jugador", "Spelereditor"};
    items[32] = {"Player", "Joueur", "Giocatore", "Spieler", "Jugador", "Speler"};
    items[33] = {"Quick Game",      "Partie rapide",  "Partita veloce",
                 "Schnelles Spiel", "Partida rápida", "Snel spel"};
    // Italian and Spanish share this word, so a row like this one doesn't show whether the two
    // columns have been swapped by mistake. Compare a row where the languages differ, such as item
    // 28.
    items[34] = {"Tournament", "Tournoi", "Torneo", "Turnier", "Torneo", "Toernooi"};
    items[35] = {"Trophy Cabinet", "Vitrine des trophées", "Bacheca dei trofei",
                 "Pokalvitrine",   "Vitrina de trofeos",   "Prijzenkast"};
    items[36] = {"Choose a Venue",        "Choisissez une salle", "Scegli il locale",
                 "Austragungsort wählen", "Elige el escenario",   "Kies een zaal"};
    items[37] = {"Options", "Options", "Opzioni", "Optionen", "Opciones", "Opties"};
    // The pause menu repeats these words at 165. A change to the title has to be made there too,
    // or the two places name the same screen differently.
    items[38] = {"Sound Options", "Options sonores",    "Opzioni audio",
                 "Tonoptionen",   "Opciones de sonido", "Geluidsopties"};
    items[39] = {"Control Options", "Options de contrôle", "Opzioni di controllo",
                 "Steuerung",       "Opciones de control", "Besturingsopties"};
    items[40] = {"Credits", "Générique", "Riconoscimenti", "Mitwirkende", "Créditos", "Makers"};
    // Five of the six entries repeat a title word for word: 45 repeats 33, 46 repeats 30, 47
    // repeats 34, 49 repeats 37 and 50 repeats 40. Career at 48 has no title among 27 to 40. The
    // pairs are separate texts, so an edit to one side has to be made on the other.
    items[45] = {"Quick Game",      "Partie rapide",  "Partita veloce",
                 "Schnelles Spiel", "Partida rápida", "Snel spel"};
    items[46] = {"Party Games", "Jeux de soirée",  "Giochi di gruppo",
                 "Partyspiele", "Juegos de grupo", "Partyspellen"};
    items[47] = {"Tournament", "Tournoi", "Torneo", "Turnier", "Torneo", "Toernooi"};
    items[48] = {"Career", "Carrière", "Carriera", "Karriere", "Carrera", "Carrière"};
    items[49] = {"Options", "Options", "Opzioni", "Optionen", "Opciones", "Opties"};
    items[50] = {"Credits", "Générique", "Riconoscimenti", "Mitwirkende", "Créditos", "Makers"};
    // The descriptions stand 37 numbers after their entries, from 45 at 82 to 49 at 86. Credits
    // breaks the step: entry 50 is described at 88, and 87 stays blank. Code that finds a
    // description by adding 37 would show nothing for the credits.
    items[82] = {"One match against a friend or a professional, by rules you set.",
                 "Un match contre un ami ou un pro, selon vos règles.",
                 "Una partita contro un amico o un professionista, con le tue regole.",
                 "Ein Spiel gegen einen Freund oder einen Profi, nach deinen Regeln.",
                 "Un partido contra un amigo o un profesional, con tus reglas.",
                 "Eén wedstrijd tegen een vriend of een prof, met jouw regels."};
    // "Fifteen" is the length of the list in partyModeTexts, but it is written out here in six
    // languages. A mode added or dropped there makes this sentence wrong until it is edited as
    // well.
    items[83] = {"Fifteen games for two to four players around one board.",
                 "Quinze jeux pour deux à quatre joueurs autour d'une cible.",
                 "Quindici giochi da due a quattro giocatori attorno a un bersaglio.",
                 "Fünfzehn Spiele für zwei bis vier Spieler an einer Scheibe.",
                 "Quince juegos para dos a cuatro jugadores en una diana.",
                 "Vijftien spellen voor twee tot vier spelers rond één bord."};
    items[84] = {"Fight through the rounds of a tournament and lift the trophy.",
                 "Passez tous les tours d'un tournoi et soulevez le trophée.",
                 "Supera tutti i turni di un torneo e alza il trofeo.",
                 "Kämpfe dich durch die Runden eines Turniers und hol den Pokal.",
                 "Supera las rondas de un torneo y levanta el trofeo.",
                 "Vecht je door de rondes van een toernooi en til de beker op."};
    // The five events match the five tournaments named at 2 to 6. The number is part of the text,
    // so a sixth tournament would have to be counted in here by hand.
    items[85] = {"A season of five events: climb the rankings and fill your cabinet.",
                 "Une saison de cinq épreuves : grimpez au classement et remplissez votre vitrine.",
                 "Una stagione di cinque tornei: scala la classifica e riempi la bacheca.",
                 "Eine Saison mit fünf Turnieren: klettere in der Rangliste nach oben.",
                 "Una temporada de cinco torneos: sube en la clasificación y llena la vitrina.",
                 "Een seizoen van vijf toernooien: klim op de ranglijst en vul je prijzenkast."};
    // The options menu holds one entry: the sound volumes.
    items[86] = {"The sound volumes.", "Les volumes sonores.",     "I volumi audio.",
                 "Die Lautstärken.",   "Los volúmenes de sonido.", "De geluidsvolumes."};
    // The credits screen has its own sentence at 81, worded differently; this one only describes
    // the menu entry.
    items[88] = {"The people behind the game.",    "Les créateurs du jeu.",
                 "Le persone dietro il gioco.",    "Die Menschen hinter dem Spiel.",
                 "Las personas detrás del juego.", "De mensen achter het spel."};
}

// Hints shared by many screens.
void hintTexts(Items& items)
{
    // English, German and Spanish say what the keys do, while French, Italian and Dutch only name
    // the two directions. It is a label to stand beside a choice, not a sentence, and so has no
    // full stop.
    items[79] = {"Left/right to change", "Gauche/droite",      "Sinistra/destra",
                 "Links/rechts: ändern", "Izq./der.: cambiar", "Links/rechts"};
    // The key names used in these hints have to agree between screens. The select key is
    // "Valider", "Conferma", "Auswahl", "Aceptar" and "Kiezen" at 44, 95, 182 and 183 as well, so
    // renaming it in one language means changing all of these entries.
    items[102] = {"Select to confirm, cancel to go back.",
                  "Validez pour confirmer, annulez pour revenir.",
                  "Conferma per scegliere, Annulla per tornare.",
                  "Auswahl bestätigt, Abbrechen geht zurück.",
                  "Aceptar confirma, Cancelar vuelve.",
                  "Kiezen bevestigt, Annuleren gaat terug."};
    // Two hints share one entry and are held apart by five blanks inside the text. The blanks are
    // the only gap between them, so trimming or collapsing them would run the hints together.
    items[183] = {
        "Select: choose     Cancel: back",        "Valider : choisir     Annuler : retour",
        "Conferma: scegli     Annulla: indietro", "Auswahl: wählen     Abbrechen: zurück",
        "Aceptar: elegir     Cancelar: volver",   "Kiezen: kiezen     Annuleren: terug"};
    // Items 180 and 181 are the answers to this question. The question at 184 stands apart from
    // them, after the key hints, and names what is about to be left.
    items[179] = {"Are you sure?",   "Êtes-vous sûr ?", "Sei sicuro?",
                  "Bist du sicher?", "¿Estás seguro?",  "Weet je het zeker?"};
    // Italian "Sì" and Spanish "Sí" differ only in the direction of the accent, and German and
    // Dutch share "Ja". Mixed-up columns are easy to miss here.
    items[180] = {"Yes", "Oui", "Sì", "Ja", "Sí", "Ja"};
    items[181] = {"No", "Non", "No", "Nein", "No", "Nee"};
    items[182] = {"Press select",   "Appuyez sur Valider", "Premi Conferma",
                  "Drücke Auswahl", "Pulsa Aceptar",       "Druk op Kiezen"};
    items[184] = {"Quit the game?", "Quitter le jeu ?",  "Uscire dal gioco?",
                  "Spiel beenden?", "¿Salir del juego?", "Het spel verlaten?"};
}

// New or load, the player editor and the name entry.
void playerTexts(Items& items)
{
    // The four entries go by tournament and career, with new before load in each pair: "Load
    // Career" is 51 + 2 + 1 = 54. Their descriptions stand 39 numbers later in the same order, so
    // 54 is described at 93.
    items[51] = {"New Tournament", "Nouveau tournoi", "Nuovo torneo",
                 "Neues Turnier",  "Nuevo torneo",    "Nieuw toernooi"};
    items[52] = {"Load Tournament", "Charger un tournoi", "Carica torneo",
                 "Turnier laden",   "Cargar torneo",      "Toernooi laden"};
    // "New" changes with the noun it stands before: French has "Nouveau tournoi" but "Nouvelle
    // carrière", Italian "Nuovo" and "Nuova". The labels are therefore whole phrases and can't be
    // put together from one word for "new" and a noun.
    items[53] = {"New Career",    "Nouvelle carrière", "Nuova carriera",
                 "Neue Karriere", "Nueva carrera",     "Nieuwe carrière"};
    items[54] = {"Load Career",    "Charger une carrière", "Carica carriera",
                 "Karriere laden", "Cargar carrera",       "Carrière laden"};
    items[90] = {"Start a new tournament with a player of your own.",
                 "Commencez un tournoi avec votre propre joueur.",
                 "Inizia un nuovo torneo con un tuo giocatore.",
                 "Starte ein neues Turnier mit deinem eigenen Spieler.",
                 "Empieza un torneo nuevo con tu propio jugador.",
                 "Begin een nieuw toernooi met een eigen speler."};
    items[91] = {"Carry on with a saved tournament.", "Reprenez un tournoi sauvegardé.",
                 "Riprendi un torneo salvato.",       "Setze ein gespeichertes Turnier fort.",
                 "Continúa un torneo guardado.",      "Ga verder met een opgeslagen toernooi."};
    items[92] = {"Start a new career with a player of your own.",
                 "Commencez une carrière avec votre propre joueur.",
                 "Inizia una nuova carriera con un tuo giocatore.",
                 "Starte eine neue Karriere mit deinem eigenen Spieler.",
                 "Empieza una carrera nueva con tu propio jugador.",
                 "Begin een nieuwe carrière met een eigen speler."};
    items[93] = {"Carry on with a saved career.",  "Reprenez une carrière sauvegardée.",
                 "Riprendi una carriera salvata.", "Setze eine gespeicherte Karriere fort.",
                 "Continúa una carrera guardada.", "Ga verder met een opgeslagen carrière."};
    // The labels at 55 to 58 are described 42 numbers later: Face at 97, Shirt at 98, Walk-on
    // Music at 99 and Done at 100. The description at 96, for the name, comes ahead of that run
    // and has no label in it.
    items[55] = {"Face", "Visage", "Volto", "Gesicht", "Cara", "Gezicht"};
    items[56] = {"Shirt", "Maillot", "Maglia", "Hemd", "Camisa", "Shirt"};
    items[57] = {"Walk-on Music", "Musique d'entrée",  "Musica d'ingresso",
                 "Einlaufmusik",  "Música de entrada", "Opkomstmuziek"};
    items[58] = {"Done", "Terminé", "Fatto", "Fertig", "Hecho", "Klaar"};
    items[96] = {"Change your player's name.",      "Changez le nom de votre joueur.",
                 "Cambia il nome del giocatore.",   "Ändere den Namen deines Spielers.",
                 "Cambia el nombre de tu jugador.", "Wijzig de naam van je speler."};
    items[97] = {"Choose your player's face.",     "Choisissez le visage de votre joueur.",
                 "Scegli il volto del giocatore.", "Wähle das Gesicht deines Spielers.",
                 "Elige la cara de tu jugador.",   "Kies het gezicht van je speler."};
    items[98] = {"Choose your player's shirt.",     "Choisissez le maillot de votre joueur.",
                 "Scegli la maglia del giocatore.", "Wähle das Hemd deines Spielers.",
                 "Elige la camisa de tu jugador.",  "Kies het shirt van je speler."};
    // Unlike the descriptions around it, this one also says which keys to use, because the music
    // is judged by listening and not by looking. If the keys change, this text changes too.
    items[99] = {"The music you walk on to. Left and right to listen.",
                 "La musique de votre entrée. Gauche et droite pour écouter.",
                 "La musica del tuo ingresso. Sinistra e destra per ascoltare.",
                 "Deine Einlaufmusik. Links und rechts zum Anhören.",
                 "La música de tu entrada. Izquierda y derecha para escuchar.",
                 "De muziek bij je opkomst. Links en rechts om te luisteren."};
    items[100] = {"Keep this player and carry on.",       "Gardez ce joueur et continuez.",
                  "Tieni questo giocatore e continua.",   "Diesen Spieler behalten und weiter.",
                  "Quédate con este jugador y continúa.", "Houd deze speler en ga verder."};
    // The two names are the two ways of throwing that item 192 compares: Power Meter is the throw
    // with the meter, Pro Aim the throw without it. Items 192 and 193 use the same word for the
    // meter in each language, in full or shortened, so the four entries have to be changed
    // together.
    items[190] = {"Pro Aim",      "Visée pro",    "Mira pro",
                  "Profi-Zielen", "Puntería pro", "Pro-richten"};
    items[191] = {"Power Meter",  "Jauge de force",    "Barra di potenza",
                  "Kraftanzeige", "Barra de fuerza", "Krachtmeter"};
    items[192] = {"Throw with the power meter, or aim like a pro without it.",
                  "Lancez avec la jauge de force, ou visez comme un pro sans elle.",
                  "Lancia con la barra di potenza, o mira da pro senza.",
                  "Wirf mit der Kraftanzeige oder ziele ohne sie wie ein Profi.",
                  "Lanza con la barra de fuerza o apunta como un pro sin ella.",
                  "Gooi met de krachtmeter, of richt zonder als een pro."};
    // The done key shows "OK" (the keyboard's picture), which every language reads.
    items[89] = {"Type a name of up to eight letters, then choose OK.",
                 "Tapez un nom de huit lettres au plus, puis OK.",
                 "Scrivi un nome di massimo otto lettere, poi scegli OK.",
                 "Name mit bis zu acht Buchstaben, dann OK.",
                 "Escribe un nombre de hasta ocho letras y elige OK.",
                 "Typ een naam van maximaal acht letters en kies OK."};
    // The name entry's function keys, Caps, Del and Clear, as the keyboards of each language
    // name them; short enough to stay on their caps.
    items[194] = {"Caps", "Maj", "Maiusc", "Groß", "Mayús", "Hoofd"};
    // The longest words on the three keys, "Effacer" and "Löschen", have seven letters. A longer
    // word has to be tried on its key first. Count letters and not bytes, as "ö" and "ß" take two
    // bytes each in UTF-8.
    items[195] = {"Del", "Suppr", "Canc", "Entf", "Supr", "Wis"};
    items[196] = {"Clear", "Effacer", "Svuota", "Löschen", "Borrar", "Leeg"};
}

// Number of players, player select, quick-game rules and the venue select.
void quickGameTexts(Items& items)
{
    // The descriptions stand 51 numbers later, at 112 and 113. They also settle what "One Player"
    // means: one person at the controls and a professional played by the computer, so that a match
    // still has two sides.
    items[61] = {"One Player",  "Un joueur",  "Un giocatore",
                 "Ein Spieler", "Un jugador", "Eén speler"};
    items[62] = {"Two Players",  "Deux joueurs",  "Due giocatori",
                 "Zwei Spieler", "Dos jugadores", "Twee spelers"};
    items[112] = {
        "Play against a computer professional.",        "Jouez contre un pro de l'ordinateur.",
        "Gioca contro un professionista del computer.", "Spiele gegen einen Computer-Profi.",
        "Juega contra un profesional de la CPU.",       "Speel tegen een computerprof."};
    items[113] = {"Play against a friend on the same computer.",
                  "Jouez contre un ami sur le même ordinateur.",
                  "Gioca contro un amico sullo stesso computer.",
                  "Spiele gegen einen Freund am selben Computer.",
                  "Juega contra un amigo en el mismo ordenador.",
                  "Speel tegen een vriend op dezelfde computer."};
    items[21] = {"Country", "Pays", "Paese", "Land", "País", "Land"};
    items[22] = {"Home town", "Ville", "Città", "Heimatstadt", "Ciudad", "Woonplaats"};
    // German names what is meant, a field of the board, where the other languages just say
    // "favourite". A value shown with this label should therefore be a field, such as a double, or
    // the German label would not suit it.
    items[23] = {"Favourite", "Préféré", "Preferito", "Lieblingsfeld", "Favorito", "Favoriet"};
    // The phrases are left open at the end, as Italian "Gioca dal" shows best: they need a value
    // after them to make sense and can't stand alone.
    items[24] = {"Playing since", "Joue depuis", "Gioca dal",
                 "Spielt seit",   "Juega desde", "Speelt sinds"};
    // The sentence joins two choices on one screen: up and down pick the player, left and right
    // switch between the throws named at 190 and 191. Both halves have to be kept when the text is
    // shortened.
    items[193] = {"Choose a player with up and down; left and right switch the meter.",
                  "Haut et bas : le joueur ; gauche et droite : la jauge.",
                  "Su e giù: il giocatore; sinistra e destra: la barra.",
                  "Hoch und runter: der Spieler; links und rechts: die Anzeige.",
                  "Arriba y abajo: el jugador; izquierda y derecha: la barra.",
                  "Omhoog en omlaag: de speler; links en rechts: de meter."};
    // The rules are described at 103, 104, 106 and 107. Numbers 105 and 108 are not filled by any
    // function here and stay blank, so the run can't be walked through as if each number held a
    // rule.
    items[103] = {"The score each leg starts from.",       "Le score de départ de chaque manche.",
                  "Il punteggio di partenza di ogni leg.", "Die Startpunktzahl jedes Legs.",
                  "La puntuación inicial de cada leg.",    "De beginscore van elke leg."};
    items[104] = {
        "Whether each leg must start on a double.", "Faut-il un double pour commencer ?",
        "Se ogni leg deve iniziare con un doppio.", "Ob jedes Leg mit einem Doppel beginnt.",
        "Si cada leg empieza con un doble.",        "Of elke leg op een dubbel moet beginnen."};
    // Legs make up sets and sets make up the match. With 2 sets to win the match and 3 legs to win
    // a set, a winner needs at least 2 * 3 = 6 legs. The two texts must not be swapped, as each
    // would still read well in the other's place.
    items[106] = {
        "Sets needed to win the match.",          "Sets nécessaires pour gagner le match.",
        "Set necessari per vincere la partita.",  "Sets zum Sieg im Spiel.",
        "Sets necesarios para ganar el partido.", "Sets nodig om de wedstrijd te winnen."};
    items[107] = {"Legs needed to win a set.",          "Manches nécessaires pour gagner un set.",
                  "Leg necessari per vincere un set.",  "Legs zum Gewinn eines Sets.",
                  "Legs necesarios para ganar un set.", "Legs nodig om een set te winnen."};
    // English, German and Dutch say on and off, while French, Italian and Spanish answer with yes
    // and no. The pair therefore suits a setting that can be read as a question, such as the
    // double start at 104.
    items[141] = {"On", "Oui", "Sì", "An", "Sí", "Aan"};
    items[142] = {"Off", "Non", "No", "Aus", "No", "Uit"};
    // The start scores go down from 701 to 301, the same order in which the first three party
    // modes at 126 to 128 name them. They are figures in every language, which is why same() is
    // enough.
    items[146] = same("701");
    items[147] = same("501");
    items[148] = same("301");
    items[109] = {"Choose where the match is played with up and down.",
                  "Choisissez le lieu du match avec haut et bas.",
                  "Scegli dove si gioca la partita con su e giù.",
                  "Wähle mit hoch und runter, wo gespielt wird.",
                  "Elige dónde se juega el partido con arriba y abajo.",
                  "Kies met omhoog en omlaag waar je speelt."};
}

// Options, sound options and control options.
void optionTexts(Items& items)
{
    // The description at 110 is 51 numbers later, the same step as between the player counts and
    // theirs. It is the one entry of the options menu, and item 86 announces it in the main menu.
    items[59] = {"Sound", "Son", "Audio", "Ton", "Sonido", "Geluid"};
    // The sentence names four kinds of sound, but there are five sliders: "voices" covers both the
    // commentator at 64 and the announcer at 65.
    items[110] = {"Set the volume of music, voices, crowd and effects.",
                  "Réglez le volume de la musique, des voix, du public et des effets.",
                  "Regola il volume di musica, voci, pubblico ed effetti.",
                  "Stelle die Lautstärke von Musik, Stimmen, Publikum und Effekten ein.",
                  "Ajusta el volumen de la música, las voces, el público y los efectos.",
                  "Stel het volume van muziek, stemmen, publiek en effecten in."};
    // The sliders' names, left of each slider.
    items[63] = {"Music", "Musique", "Musica", "Musik", "Música", "Muziek"};
    items[64] = {"Commentator", "Commentateur", "Commentatore",
                 "Kommentator", "Comentarista", "Commentator"};
    items[65] = {"Announcer", "Annonceur", "Annunciatore", "Ansager", "Locutor", "Omroeper"};
    items[66] = {"Crowd", "Public", "Pubblico", "Publikum", "Público", "Publiek"};
    items[67] = {"Effects", "Effets", "Effetti", "Effekte", "Efectos", "Effecten"};
    // Slider n of 63 to 67 is described at n + 122: Crowd at 66 has its text at 188. A new slider
    // needs a number in both runs, but 190 already holds "Pro Aim", so the second run has no room
    // to grow.
    items[185] = {"Music volume.",    "Volume de la musique.", "Volume della musica.",
                  "Musiklautstärke.", "Volumen de la música.", "Muziekvolume."};
    items[186] = {"Commentator volume.",       "Volume du commentateur.",
                  "Volume del commentatore.",  "Lautstärke des Kommentators.",
                  "Volumen del comentarista.", "Volume van de commentator."};
    items[187] = {"Announcer volume.",        "Volume de l'annonceur.", "Volume dell'annunciatore.",
                  "Lautstärke des Ansagers.", "Volumen del locutor.",   "Volume van de omroeper."};
    items[188] = {"Crowd volume.",        "Volume du public.",
                  "Volume del pubblico.", "Lautstärke des Publikums.",
                  "Volumen del público.", "Volume van het publiek."};
    items[189] = {"Sound effects volume.",   "Volume des effets sonores.",
                  "Volume degli effetti.",   "Lautstärke der Effekte.",
                  "Volumen de los efectos.", "Volume van de effecten."};
    // The four layouts differ only in their letter and follow each other from 70 to 73, so layout
    // A plus 2 is layout C at 72. One description, at 117, serves all four.
    items[70] = {"Layout A",   "Configuration A", "Schema A",
                 "Belegung A", "Esquema A",       "Indeling A"};
    items[71] = {"Layout B",   "Configuration B", "Schema B",
                 "Belegung B", "Esquema B",       "Indeling B"};
    items[72] = {"Layout C",   "Configuration C", "Schema C",
                 "Belegung C", "Esquema C",       "Indeling C"};
    items[73] = {"Layout D",   "Configuration D", "Schema D",
                 "Belegung D", "Esquema D",       "Indeling D"};
    // The state is part of the label, so the setting has one whole text for on and one for off and
    // shares the description at 118. The words agree with those at 141 and 142 but are not built
    // from them: a change there has to be repeated here.
    items[74] = {"Vibration: On", "Vibration : oui", "Vibrazione: sì",
                 "Vibration: an", "Vibración: sí",   "Trillen: aan"};
    items[75] = {"Vibration: Off", "Vibration : non", "Vibrazione: no",
                 "Vibration: aus", "Vibración: no",   "Trillen: uit"};
    items[117] = {"Choose how the sticks and buttons are laid out.",
                  "Choisissez la disposition des sticks et des boutons.",
                  "Scegli la disposizione di levette e pulsanti.",
                  "Wähle die Belegung der Sticks und Tasten.",
                  "Elige la disposición de las palancas y los botones.",
                  "Kies de indeling van de sticks en knoppen."};
    items[118] = {"Switch controller vibration on or off.", "Activez ou coupez la vibration.",
                  "Attiva o disattiva la vibrazione.",      "Schalte die Vibration ein oder aus.",
                  "Activa o desactiva la vibración.",       "Zet het trillen aan of uit."};
    items[119] = {"Throw", "Lancer", "Lancia", "Werfen", "Lanzar", "Gooien"};
    // In the five languages besides English this is the same word as the heading of the pause menu
    // at 162, where English has "Paused". The two entries are still separate: this one names what
    // a button does, the other a state of the game.
    items[120] = {"Pause", "Pause", "Pausa", "Pause", "Pausa", "Pauze"};
    items[121] = {"Aim", "Viser", "Mira", "Zielen", "Apuntar", "Richten"};
    items[122] = {"Look around", "Regarder", "Guardati intorno", "Umsehen", "Mirar", "Rondkijken"};
    items[123] = {"Close-up",    "Gros plan",    "Primo piano",
                  "Nahaufnahme", "Primer plano", "Close-up"};
    items[124] = {"Speed up", "Accélérer", "Accelera", "Schneller", "Acelerar", "Versnellen"};
    // The names at 119 to 124 each stand for an action; this entry closes the run with a bare dash
    // that names none and needs no translation.
    items[125] = same("-");
}

// The party menus, their pause and rules pages.
void partyTexts(Items& items)
{
    // These are bare labels without any word on the keys. How to move through the screen is said
    // by the two hints at 94 and 95, which have to be kept in step with it.
    items[76] = {"Players", "Joueurs", "Giocatori", "Spieler", "Jugadores", "Spelers"};
    items[77] = {"Difficulty",    "Difficulté", "Difficoltà",
                 "Schwierigkeit", "Dificultad", "Moeilijkheid"};
    items[78] = {"Control", "Contrôle", "Controllo", "Steuerung", "Control", "Besturing"};
    items[94] = {"Up and down to browse",   "Haut et bas pour parcourir",
                 "Su e giù per scorrere",   "Hoch und runter zum Blättern",
                 "Arriba y abajo para ver", "Omhoog en omlaag om te bladeren"};
    items[95] = {"Select to go on",          "Valider pour continuer", "Conferma per continuare",
                 "Auswahl zum Weitermachen", "Aceptar para seguir",    "Kiezen om verder te gaan"};
    // The rules page has its heading at 41, its way back at 42 and two hints on the keys at 43 and
    // 44. The heading is repeated at 164 as an entry of the pause menu, and "Back" at 80 for the
    // credits, so these words have to be edited in pairs.
    items[41] = {"Rules", "Règles", "Regole", "Regeln", "Reglas", "Regels"};
    items[42] = {"Back", "Retour", "Indietro", "Zurück", "Volver", "Terug"};
    items[43] = {
        "Up and down scroll the rules.",        "Haut et bas font défiler les règles.",
        "Su e giù scorrono le regole.",         "Hoch und runter blättern durch die Regeln.",
        "Arriba y abajo desplazan las reglas.", "Omhoog en omlaag scrollen door de regels."};
    items[44] = {"Select returns to the pause menu.", "Valider revient au menu de pause.",
                 "Conferma torna al menu di pausa.",  "Auswahl führt zum Pausenmenü zurück.",
                 "Aceptar vuelve al menú de pausa.",  "Kiezen gaat terug naar het pauzemenu."};
    // The pause menu's entries follow this heading at 163 to 167, and their descriptions stand
    // five numbers later: Resume at 163 is described at 168, Quit at 167 at 172. Numbers 166 and
    // 171 form a pair that stays blank, which keeps the step of five intact for Quit.
    items[162] = {"Paused", "Pause", "Pausa", "Pause", "Pausa", "Pauze"};
    items[163] = {"Resume", "Reprendre", "Riprendi", "Weiter", "Reanudar", "Hervatten"};
    items[164] = {"Rules", "Règles", "Regole", "Regeln", "Reglas", "Regels"};
    items[165] = {"Sound Options", "Options sonores",    "Opzioni audio",
                  "Tonoptionen",   "Opciones de sonido", "Geluidsopties"};
    items[167] = {"Quit", "Quitter", "Esci", "Beenden", "Salir", "Stoppen"};
    items[168] = {"Back to the game.", "Retour à la partie.",  "Torna alla partita.",
                  "Zurück zum Spiel.", "Volver a la partida.", "Terug naar het spel."};
    items[169] = {"Read the rules of this game.",     "Lisez les règles de ce jeu.",
                  "Leggi le regole di questo gioco.", "Lies die Regeln dieses Spiels.",
                  "Lee las reglas de este juego.",    "Lees de regels van dit spel."};
    items[170] = {"Change the sound volumes.",       "Modifiez les volumes sonores.",
                  "Cambia i volumi audio.",          "Ändere die Lautstärken.",
                  "Cambia los volúmenes de sonido.", "Wijzig de geluidsvolumes."};
    items[172] = {"Leave the game and return to the menus.",
                  "Quittez la partie et revenez aux menus.",
                  "Esci dalla partita e torna ai menu.",
                  "Verlasse das Spiel und kehre zu den Menüs zurück.",
                  "Sal de la partida y vuelve a los menús.",
                  "Verlaat het spel en ga terug naar de menu's."};
}

// One description per party mode, in mode order. Each names its game as its badge in the
// party menu does ("Cricket (GB)" in French); the three x01 modes, under one badge, name their
// start score.
void partyModeTexts(Items& items)
{
    // The place in this list is the mode's number, so the order must not change without the modes
    // themselves. The list has to hold fifteen entries: with one too few the compiler would not
    // complain but would leave the last one empty. Scores and limits, such as "First to 50" in
    // Fives or "above 10" in Odd Man In, are plain text and have to be edited in six languages
    // when a rule changes.
    const Item modes[15] = {
        {"701: count down from 701 and finish on a double.",
         "701 : partez de 701 et finissez sur un double.",
         "701: parti da 701 e chiudi su un doppio.",
         "701: von 701 herunter, Ende mit einem Doppel.",
         "701: cuenta atrás desde 701 y cierra con un doble.",
         "701: tel af vanaf 701 en gooi uit op een dubbel."},
        {"501: count down from 501 and finish on a double.",
         "501 : partez de 501 et finissez sur un double.",
         "501: parti da 501 e chiudi su un doppio.",
         "501: von 501 herunter, Ende mit einem Doppel.",
         "501: cuenta atrás desde 501 y cierra con un doble.",
         "501: tel af vanaf 501 en gooi uit op een dubbel."},
        {"301: count down from 301 and finish on a double.",
         "301 : partez de 301 et finissez sur un double.",
         "301: parti da 301 e chiudi su un doppio.",
         "301: von 301 herunter, Ende mit einem Doppel.",
         "301: cuenta atrás desde 301 y cierra con un doble.",
         "301: tel af vanaf 301 en gooi uit op een dubbel."},
        {"Round the Clock: hit 1 to 20 in order.",
         "Le Tour : touchez de 1 à 20 dans l'ordre.",
         "Giro dell'orologio: colpisci da 1 a 20 in ordine.",
         "Rund um die Uhr: triff 1 bis 20 der Reihe nach.",
         "La Vuelta: acierta del 1 al 20 en orden.",
         "Klok Rond: raak 1 tot 20 op volgorde."},
        {"Clock Reverse: hit 20 down to 1 in order.",
         "Tour à l'envers : touchez de 20 à 1 dans l'ordre.",
         "Giro al contrario: colpisci da 20 a 1.",
         "Uhr rückwärts: triff 20 bis 1 der Reihe nach.",
         "Vuelta al revés: acierta del 20 al 1 en orden.",
         "Klok achteruit: raak 20 tot 1 op volgorde."},
        {"Clock Doubles: three laps of the clock, singles, doubles, then trebles.",
         "Tour des doubles : trois tours d'horloge, simples, doubles puis triples.",
         "Giro dei doppi: tre giri dell'orologio, singoli, doppi e poi tripli.",
         "Uhr mit Doppeln: dreimal um die Uhr, Einfache, Doppel, dann Triple.",
         "Vuelta de dobles: tres vueltas al reloj, simples, dobles y luego triples.",
         "Klok met dubbels: drie keer de klok rond, enkels, dubbels en dan triples."},
        {"Black & White: two players race through their own ten numbers.",
         "Noir et Blanc : deux joueurs, chacun ses dix numéros.",
         "Bianco e Nero: due giocatori, dieci numeri a testa.",
         "Schwarz & Weiß: zwei Spieler, jeder mit zehn eigenen Zahlen.",
         "Blanco y Negro: dos jugadores, diez números cada uno.",
         "Zwart & Wit: twee spelers, elk met tien eigen getallen."},
        {"Cricket (US): two sides of two bat and bowl in turn.",
         "Cricket (É.-U.) : deux équipes de deux battent et lancent à tour de rôle.",
         "Cricket (USA): due squadre di due battono e lanciano a turno.",
         "Cricket (US): zwei Teams zu zweit schlagen und werfen abwechselnd.",
         "Cricket (EE. UU.): dos equipos de dos batean y lanzan por turnos.",
         "Cricket (VS): twee teams van twee slaan en werpen om beurten."},
        {"Cricket (UK): runs above 20 for the batsmen, the bulls for the bowlers.",
         "Cricket (GB) : points au-delà de 20 pour les batteurs, le centre pour les lanceurs.",
         "Cricket (UK): punti sopra il 20 per chi batte, il centro per chi lancia.",
         "Cricket (UK): Läufe über 20 für die Schlagleute, das Bull für die Werfer.",
         "Cricket (RU): carreras por encima de 20 al bate, el centro al lanzar.",
         "Cricket (VK): runs boven 20 voor de slagmensen, de bull voor de werpers."},
        {"Fives: only totals that divide by five count. First to 50.",
         "Les Cinq : seuls les totaux divisibles par cinq comptent. Premier à 50.",
         "Cinque: contano solo i totali divisibili per cinque. Vince chi arriva a 50.",
         "Fünfer: nur durch fünf teilbare Summen zählen. Wer zuerst 50 hat.",
         "Los Cinco: solo cuentan los totales divisibles por cinco. El primero a 50.",
         "Vijven: alleen totalen deelbaar door vijf tellen. Eerst naar 50."},
        {"21: a 10 and an 11 in one visit add up. Pass 20 to win.",
         "21 : un 10 et un 11 dans la même volée s'additionnent. Dépassez 20.",
         "21: un 10 e un 11 nello stesso turno si sommano. Supera 20.",
         "21: eine 10 und eine 11 in einer Aufnahme zählen. Über 20 gewinnt.",
         "21: un 10 y un 11 en el mismo turno suman. Pasa de 20.",
         "21: een 10 en een 11 in één beurt tellen op. Kom boven 20."},
        {"Killer: become a killer on your own number, then hunt the others.",
         "Tueur : devenez tueur sur votre numéro, puis chassez les autres.",
         "Killer: diventa killer sul tuo numero, poi dai la caccia agli altri.",
         "Killer: werde Killer auf deiner Zahl und jage dann die anderen.",
         "Asesino: conviértete en asesino con tu número y caza a los demás.",
         "Killer: word killer op je eigen getal en jaag dan op de anderen."},
        {"Knockout: beat the visit before you or lose a life.",
         "Élimination : battez la volée précédente ou perdez une vie.",
         "Eliminazione: supera il turno precedente o perdi una vita.",
         "K.-o.-Runde: übertriff die vorige Aufnahme oder verliere ein Leben.",
         "Eliminatoria: supera el turno anterior o pierde una vida.",
         "Knock-out: versla de vorige beurt of verlies een leven."},
        {"Odd Man In: three darts must make an odd total above 10.",
         "L'Intrus : trois fléchettes, un total impair au-dessus de 10.",
         "Il Dispari: tre freccette, un totale dispari sopra 10.",
         "Der Dritte: drei Darts, eine ungerade Summe über 10.",
         "El Impar: tres dardos, un total impar por encima de 10.",
         "De Vreemde Eend: drie pijlen, een oneven totaal boven 10."},
        {"Shanghai: single, double and treble of the round's number in one visit.",
         "Shanghai : simple, double et triple du numéro du tour en une volée.",
         "Shanghai: singolo, doppio e triplo del numero del turno in una volta.",
         "Shanghai: Einfach, Doppel und Triple der Rundenzahl in einer Aufnahme.",
         "Shanghái: simple, doble y triple del número de la ronda en un turno.",
         "Shanghai: enkel, dubbel en triple van het rondegetal in één beurt."},
    };
    // Mode 0 goes to 126 and mode 14 to 140; Killer, mode 11, stands at 137. The next number, 141,
    // is the "On" that quickGameTexts has written before this function is called, so a sixteenth
    // mode would overwrite it without any warning.
    for (int mode = 0; mode < 15; ++mode)
        items[126 + static_cast<std::size_t>(mode)] = modes[mode];
}

// The credits screen, and the statistics labels of the pause and tournament screens.
void statisticsTexts(Items& items)
{
    // "Back" is worded as at 42 on the rules page, and the sentence at 81 belongs to the credits
    // screen itself, while the main menu describes the same screen with item 88.
    items[80] = {"Back", "Retour", "Indietro", "Zurück", "Volver", "Terug"};
    items[81] = {
        "The people who made the game.",        "Les personnes qui ont fait le jeu.",
        "Le persone che hanno fatto il gioco.", "Die Menschen, die das Spiel gemacht haben.",
        "Las personas que hicieron el juego.",  "De mensen die het spel hebben gemaakt."};
    // The labels alternate between two kinds: the odd numbers 173, 175 and 177 hold the score and
    // the averages, the even ones 174, 176 and 178 the counts of high visits. Sorting them by kind
    // would put each label beside another's value.
    items[173] = {"Score", "Score", "Punteggio", "Punkte", "Puntuación", "Score"};
    items[174] = same("100+");
    items[175] = {"Per dart", "Par fléchette", "Per freccetta",
                  "Pro Dart", "Por dardo",     "Per pijl"};
    items[176] = same("140+");
    // A visit is a player's turn of three darts. The words for it are those of the party modes 21
    // and Knockout, "volée", "turno", "Aufnahme", "turno" and "beurt", so that the statistics and
    // the rules speak of the same thing.
    items[177] = {"Per visit", "Par volée", "Per turno", "Pro Aufnahme", "Por turno", "Per beurt"};
    // 180 is the most that three darts can score, three times treble 20, or 3 * 60. The figure
    // doesn't go through same() as 100+ and 140+ do, because English and Dutch add a plural ending
    // to it.
    items[178] = {"180s", "180", "180", "180", "180", "180's"};
}

} // namespace

std::vector<ContentText::Item> ContentMenuText::items()
{
    // Each entry starts as an empty text in all six languages, so numbers that no function fills,
    // such as 0, 25 or 60, are still valid entries. The functions write through operator[], which
    // neither checks the number nor makes the table grow. The highest number written is 196, so
    // kItems has to be at least 197, and a text beyond the end needs a larger kItems first.
    Items items(kItems, same(""));
    // The calls may come in any order only while no number is filled twice. If two functions wrote
    // the same number, the later call would win and the first text would be lost without a
    // message, so look for a new number in all ten functions before using it.
    tournamentTexts(items);
    venueTexts(items);
    titleTexts(items);
    hintTexts(items);
    playerTexts(items);
    quickGameTexts(items);
    optionTexts(items);
    partyTexts(items);
    partyModeTexts(items);
    statisticsTexts(items);
    // The table is returned complete, with its blanks, so that an entry's place in it is still its
    // number.
    return items;
}

bool ContentMenuText::write(ContentOutput& out)
{
    // The result of the writing goes back to the caller unchanged, and a false has to be dealt
    // with there. The table is built anew for this one call; nothing is kept between calls.
    return ContentText::writeTable(out, "Menu", items());
}

} // namespace content
