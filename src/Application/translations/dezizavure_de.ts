<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-FileCopyrightText: 2026 DeziZavure contributors -->
<!-- SPDX-License-Identifier: GPL-3.0-or-later -->

<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>KuAppDelegate</name>
    <message numerus="yes">
        <source>Found %d files were infected</source>
        <translation>
            <numerusform>%Ln infizierte Datei gefunden</numerusform>
            <numerusform>%Ln infizierte Dateien gefunden</numerusform>
        </translation>
    </message>
    <message>
        <source>No torjan</source>
        <translation>Keine Trojaner gefunden</translation>
    </message>
    <message>
        <source>clean End</source>
        <translation>Bereinigung abgeschlossen</translation>
    </message>
    <message numerus="yes">
        <source>Infection of %d files</source>
        <translation>
            <numerusform>%Ln infizierte Datei</numerusform>
            <numerusform>%Ln infizierte Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>Is not a valid email address</source>
        <translation>Das ist keine gültige E-Mail-Adresse</translation>
    </message>
    <message>
        <source>http://www.tolvane.com/</source>
        <translation>http://www.tolvane.com/de/</translation>
    </message>
    <message>
        <source>Scan incomplete</source>
        <translation>Prüfung unvollständig</translation>
    </message>
    <message numerus="yes">
        <source>%d places could not be examined</source>
        <translation>
            <numerusform>%Ln Ort konnte nicht geprüft werden</numerusform>
            <numerusform>%Ln Orte konnten nicht geprüft werden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%d files could not be removed</source>
        <translation>
            <numerusform>%Ln Datei konnte nicht entfernt werden</numerusform>
            <numerusform>%Ln Dateien konnten nicht entfernt werden</numerusform>
        </translation>
    </message>
    <message>
        <source>These files are still there:</source>
        <translation>Diese Dateien sind noch da:</translation>
    </message>
    <message>
        <source>found again by the scan after the removal</source>
        <translation>nach dem Entfernen erneut gefunden</translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files</source>
        <translation>
            <numerusform>%Ln Datei wiederhergestellt</numerusform>
            <numerusform>%Ln Dateien wiederhergestellt</numerusform>
        </translation>
    </message>
    <message>
        <source>Moved to quarantine</source>
        <translation>In die Quarantäne verschoben</translation>
    </message>
    <message>
        <source>Unset for every service</source>
        <translation>Für alle Dienste aufgehoben</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Gestoppt</translation>
    </message>
    <message>
        <source>Repaired</source>
        <translation>Repariert</translation>
    </message>
    <message>
        <source>Removed</source>
        <translation>Entfernt</translation>
    </message>
    <message>
        <source>Not unset</source>
        <translation>Nicht aufgehoben</translation>
    </message>
    <message>
        <source>Not stopped</source>
        <translation>Nicht gestoppt</translation>
    </message>
    <message>
        <source>Not repaired</source>
        <translation>Nicht repariert</translation>
    </message>
    <message>
        <source>Still there</source>
        <translation>Noch vorhanden</translation>
    </message>
    <message>
        <source>Already gone</source>
        <translation>Schon fort</translation>
    </message>
    <message>
        <source>Not done</source>
        <translation>Nicht ausgeführt</translation>
    </message>
    <message>
        <source>Not examined</source>
        <translation>Nicht geprüft</translation>
    </message>
    <message>
        <source>Restored</source>
        <translation>Wiederhergestellt</translation>
    </message>
    <message>
        <source>Not restored</source>
        <translation>Nicht wiederhergestellt</translation>
    </message>
    <message>
        <source>Restored %1 and %2</source>
        <translation>%1 und %2 wiederhergestellt</translation>
    </message>
    <message numerus="yes">
        <source>Restored %n lists</source>
        <translation>
            <numerusform>%Ln Liste wiederhergestellt</numerusform>
            <numerusform>%Ln Listen wiederhergestellt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%Ln Datei</numerusform>
            <numerusform>%Ln Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n lists</source>
        <translation>
            <numerusform>%Ln Liste</numerusform>
            <numerusform>%Ln Listen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>KuScanFlow</name>
    <message>
        <source>Next: press Scan again to see what is still there.</source>
        <translation>Als Nächstes: erneut prüfen, um zu sehen, was noch da ist.</translation>
    </message>
    <message numerus="yes">
        <source>%n files could not be restored</source>
        <translation>
            <numerusform>%Ln Datei konnte nicht wiederhergestellt werden</numerusform>
            <numerusform>%Ln Dateien konnten nicht wiederhergestellt werden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n lists look like a trojan's and are left in place</source>
        <translation>
            <numerusform>%Ln Liste sieht aus wie die eines Trojaners und bleibt, wo sie ist</numerusform>
            <numerusform>%Ln Listen sehen aus wie die eines Trojaners und bleiben, wo sie sind</numerusform>
        </translation>
    </message>
    <message>
        <source>Administrator rights are needed for these places:</source>
        <translation>Für diese Orte sind Administratorrechte nötig:</translation>
    </message>
    <message>
        <source>Injects %1, files of the operating system only, as a developer's Guard Malloc does. Left in place.</source>
        <translation>Lädt %1 ein, nur Dateien des Betriebssystems, wie es Guard Malloc für Entwickler tut. Bleibt, wo es ist.</translation>
    </message>
    <message>
        <source>It ended before the work was done: what it changed is unknown.</source>
        <translation>Er endete, bevor die Arbeit getan war: Was er verändert hat, ist unbekannt.</translation>
    </message>
    <message>
        <source>Moved to quarantine: this removal can be undone.</source>
        <translation>In die Quarantäne verschoben: diese Entfernung lässt sich rückgängig machen.</translation>
    </message>
    <message>
        <source>Named like a list of %1, but starts no program. Left in place.</source>
        <translation>Benannt wie eine Liste von %1, startet aber kein Programm. Bleibt, wo es ist.</translation>
    </message>
    <message>
        <source>Next: %1.</source>
        <translation>Als Nächstes: %1.</translation>
    </message>
    <message>
        <source>Next: %1; then press Scan again.</source>
        <translation>Als Nächstes: %1; dann erneut auf Prüfen drücken.</translation>
    </message>
    <message>
        <source>Next: if you did not set these up yourself, look at what they start and remove them by hand.</source>
        <translation>Als Nächstes: Wenn Sie diese nicht selbst eingerichtet haben, sehen Sie nach, was sie starten, und entfernen Sie sie von Hand.</translation>
    </message>
    <message>
        <source>Next: press Scan again to see that nothing came back.</source>
        <translation>Als Nächstes: Drücken Sie erneut „Prüfen“, um zu sehen, dass nichts zurückgekehrt ist.</translation>
    </message>
    <message>
        <source>Next: restart the Mac, so that nothing the trojans started stays in memory.</source>
        <translation>Als Nächstes: Starten Sie den Mac neu, damit nichts, was die Trojaner gestartet haben, im Speicher bleibt.</translation>
    </message>
    <message>
        <source>Next: restart the Mac, then press Scan again.</source>
        <translation>Als Nächstes: Starten Sie den Mac neu und drücken Sie erneut auf Prüfen.</translation>
    </message>
    <message>
        <source>Next: start DeziZavure again and press Scan.</source>
        <translation>Als Nächstes: Starten Sie DeziZavure erneut und drücken Sie „Prüfen“.</translation>
    </message>
    <message>
        <source>Next: the restored files include the trojan's own. Press Scan to find them again.</source>
        <translation>Als Nächstes: Unter den wiederhergestellten Dateien sind auch die des Trojaners. Drücken Sie auf Prüfen, um sie wieder zu finden.</translation>
    </message>
    <message>
        <source>Nothing can be scanned or removed until DeziZavure is started again.</source>
        <translation>Bis DeziZavure neu gestartet ist, kann nichts geprüft oder entfernt werden.</translation>
    </message>
    <message>
        <source>Nothing was removed</source>
        <translation>Nichts wurde entfernt</translation>
    </message>
    <message>
        <source>Nothing was restored</source>
        <translation>Nichts wurde wiederhergestellt</translation>
    </message>
    <message numerus="yes">
        <source>Removed %n files</source>
        <translation>
            <numerusform>%Ln Datei entfernt</numerusform>
            <numerusform>%Ln Dateien entfernt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Repaired %n lists</source>
        <translation>
            <numerusform>%Ln Liste repariert</numerusform>
            <numerusform>%Ln Listen repariert</numerusform>
        </translation>
    </message>
    <message>
        <source>Restored from quarantine</source>
        <translation>Aus der Quarantäne wiederhergestellt</translation>
    </message>
    <message>
        <source>Restoring…</source>
        <translation>Wiederherstellung läuft…</translation>
    </message>
    <message numerus="yes">
        <source>Scanning… %n places examined</source>
        <translation>
            <numerusform>Prüfung läuft… %Ln Ort geprüft</numerusform>
            <numerusform>Prüfung läuft… %Ln Orte geprüft</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Scanning home %1 of %2… %n places examined</source>
        <translation>
            <numerusform>Prüfe Benutzerordner %1 von %2… %Ln Ort geprüft</numerusform>
            <numerusform>Prüfe Benutzerordner %1 von %2… %Ln Orte geprüft</numerusform>
        </translation>
    </message>
    <message>
        <source>Starts %1, a program no description of %2 names. Left in place: it may be a new form of the trojan or a program of your own.</source>
        <translation>Startet %1, ein Programm, das keine Beschreibung von %2 nennt. Bleibt, wo es ist: Es kann eine neue Form des Trojaners oder ein eigenes Programm sein.</translation>
    </message>
    <message>
        <source>Stopping the scan…</source>
        <translation>Die Prüfung wird angehalten…</translation>
    </message>
    <message>
        <source>The administrator part of DeziZavure ended</source>
        <translation>Der Administratorteil von DeziZavure wurde beendet</translation>
    </message>
    <message>
        <source>The removal of %1 can be undone: its files are kept in quarantine.</source>
        <translation>Die Entfernung vom %1 lässt sich rückgängig machen: ihre Dateien liegen in der Quarantäne.</translation>
    </message>
    <message>
        <source>The scan was stopped: nothing was changed</source>
        <translation>Die Prüfung wurde angehalten: nichts wurde verändert</translation>
    </message>
    <message>
        <source>What was done</source>
        <translation>Was getan wurde</translation>
    </message>
    <message>
        <source>What was restored</source>
        <translation>Was wiederhergestellt wurde</translation>
    </message>
    <message>
        <source>Why nothing was removed:</source>
        <translation>Warum nichts entfernt wurde:</translation>
    </message>
    <message numerus="yes">
        <source>repaired %n lists</source>
        <translation>
            <numerusform>%Ln Liste repariert</numerusform>
            <numerusform>%Ln Listen repariert</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>KuTargetChoice</name>
    <message>
        <source>Check this folder before you trust the result:</source>
        <translation>Sehen Sie sich diesen Ordner an, bevor Sie dem Ergebnis trauen:</translation>
    </message>
    <message>
        <source>Choose a Mac disk or folder</source>
        <translation>Mac-Volume oder Ordner wählen</translation>
    </message>
    <message>
        <source>DeziZavure</source>
        <translation>DeziZavure</translation>
    </message>
    <message>
        <source>DeziZavure still looks at %1.</source>
        <translation>DeziZavure prüft weiterhin %1.</translation>
    </message>
    <message>
        <source>DeziZavure still looks at this computer.</source>
        <translation>DeziZavure prüft weiterhin diesen Computer.</translation>
    </message>
    <message>
        <source>DeziZavure — %1</source>
        <translation>DeziZavure — %1</translation>
    </message>
    <message>
        <source>Looking at %1</source>
        <translation>Geprüft wird %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>This disk&apos;s services are not running here: nothing is unloaded</source>
        <translation>Die Dienste dieses Volumes laufen hier nicht: nichts wird entladen</translation>
    </message>
    <message>
        <source>This folder cannot be scanned</source>
        <translation>Dieser Ordner kann nicht geprüft werden</translation>
    </message>
    <message>
        <source>This folder cannot be scanned: %1</source>
        <translation>Dieser Ordner kann nicht geprüft werden: %1</translation>
    </message>
    <message>
        <source>This system runs no launchd: there are no services to stop</source>
        <translation>Dieses System hat kein launchd: Es gibt keine Dienste zu beenden</translation>
    </message>
</context>
<context>
    <name>KuThreatTree</name>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Infected file</source>
        <translation>Infizierte Datei</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>The file lies here:</source>
        <translation>Die Datei liegt hier:</translation>
    </message>
    <message>
        <source>Threat</source>
        <translation>Bedrohung</translation>
    </message>
    <message>
        <source>infected</source>
        <translation>infiziert</translation>
    </message>
</context>
<context>
    <name>KuUpdateAndFeedBack</name>
    <message>
        <source>Checking for updates…</source>
        <translation>Suche nach Updates…</translation>
    </message>
    <message>
        <source>Could not check for updates: %1</source>
        <translation>Konnte nicht nach Updates suchen: %1</translation>
    </message>
    <message>
        <source>Do&amp;wnload</source>
        <translation>Herunter&amp;laden</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Feedback sent</source>
        <translation>Rückmeldung gesendet</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Open this address in your web browser:</source>
        <translation>Öffnen Sie diese Adresse in Ihrem Webbrowser:</translation>
    </message>
    <message>
        <source>Opens the product page to download the new version</source>
        <translation>Öffnet die Produktseite, um die neue Version herunterzuladen</translation>
    </message>
    <message>
        <source>Thank you: your feedback was sent.</source>
        <translation>Danke: Ihre Rückmeldung wurde gesendet.</translation>
    </message>
    <message>
        <source>Version %1 is available</source>
        <translation>Version %1 ist verfügbar</translation>
    </message>
    <message>
        <source>Web page</source>
        <translation>Webseite</translation>
    </message>
    <message>
        <source>You have the latest version (%1)</source>
        <translation>Sie haben die neueste Version (%1)</translation>
    </message>
    <message>
        <source>the answer named no version</source>
        <translation>die Antwort nannte keine Version</translation>
    </message>
</context>
<context>
    <name>KuAccountModel</name>
    <message>
        <source>Threat</source>
        <translation>Bedrohung</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>What became of it</source>
        <translation>Was damit geschah</translation>
    </message>
    <message>
        <source>Why</source>
        <translation>Warum</translation>
    </message>
</context>
<context>
    <name>KuDetailWindow</name>
    <message>
        <source>Infected files</source>
        <translation>Infizierte Dateien</translation>
    </message>
    <message>
        <source>Each file&apos;s name, the folder it lies in and its size</source>
        <translation>Name, Ordner und Größe jeder Datei</translation>
    </message>
    <message>
        <source>Show in &amp;file manager</source>
        <translation>In der &amp;Dateiverwaltung zeigen</translation>
    </message>
    <message>
        <source>Show in file manager</source>
        <translation>In der Dateiverwaltung zeigen</translation>
    </message>
    <message>
        <source>Shows the selected file in the file manager</source>
        <translation>Zeigt die gewählte Datei in der Dateiverwaltung</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Closes the list of infected files</source>
        <translation>Schließt die Liste der infizierten Dateien</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>Files of %1</source>
        <translation>Dateien von %1</translation>
    </message>
</context>
<context>
    <name>KuFeedBackWindow</name>
    <message>
        <source>DeziZavure Feedback</source>
        <translation>DeziZavure-Rückmeldung</translation>
    </message>
    <message>
        <source>Tell us about this scan. Both fields are optional.</source>
        <translation>Erzählen Sie uns von dieser Prüfung. Beide Felder sind freiwillig.</translation>
    </message>
    <message>
        <source>&amp;E-mail address:</source>
        <translation>&amp;E-Mail-Adresse:</translation>
    </message>
    <message>
        <source>E-mail address</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <source>Optional: where the maker may answer you</source>
        <translation>Freiwillig: wohin der Hersteller Ihnen antworten kann</translation>
    </message>
    <message>
        <source>Address error</source>
        <translation>Adressfehler</translation>
    </message>
    <message>
        <source>&amp;Message:</source>
        <translation>&amp;Nachricht:</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Optional: what you would like the maker to know</source>
        <translation>Freiwillig: was der Hersteller wissen soll</translation>
    </message>
    <message>
        <source>Sent with your words: the infected paths, and this computer&apos;s model, serial number, system version and boot time.</source>
        <translation>Mit Ihren Worten gesendet: die infizierten Pfade sowie Modell, Seriennummer, Systemversion und Startzeit dieses Computers.</translation>
    </message>
    <message>
        <source>Sending status</source>
        <translation>Sendestatus</translation>
    </message>
    <message>
        <source>Sending</source>
        <translation>Wird gesendet</translation>
    </message>
    <message>
        <source>&amp;Not now</source>
        <translation>&amp;Jetzt nicht</translation>
    </message>
    <message>
        <source>Close without sending</source>
        <translation>Schließen, ohne zu senden</translation>
    </message>
    <message>
        <source>Closes this window; nothing is sent</source>
        <translation>Schließt dieses Fenster; nichts wird gesendet</translation>
    </message>
    <message>
        <source>&amp;Send</source>
        <translation>&amp;Senden</translation>
    </message>
    <message>
        <source>Sends your address, your message and the infected paths to the maker</source>
        <translation>Sendet Ihre Adresse, Ihre Nachricht und die infizierten Pfade an den Hersteller</translation>
    </message>
    <message>
        <source>Send the feedback</source>
        <translation>Die Rückmeldung senden</translation>
    </message>
    <message>
        <source>Could not send the feedback: %1. What you wrote is still here.</source>
        <translation>Die Rückmeldung konnte nicht gesendet werden: %1. Was Sie geschrieben haben, ist noch da.</translation>
    </message>
    <message>
        <source>&amp;Try again</source>
        <translation>Erneut &amp;versuchen</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Quit without sending</source>
        <translation>Beenden, ohne zu senden</translation>
    </message>
</context>
<context>
    <name>KuMainWindow</name>
    <message>
        <source>DeziZavure</source>
        <translation>DeziZavure</translation>
    </message>
    <message>
        <source>Finds and removes Mac trojans</source>
        <translation>Findet und entfernt Mac-Trojaner</translation>
    </message>
    <message>
        <source>Check for &amp;updates</source>
        <translation>Nach &amp;Updates suchen</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Update status</source>
        <translation>Update-Status</translation>
    </message>
    <message>
        <source>&amp;Home page</source>
        <translation>&amp;Homepage</translation>
    </message>
    <message>
        <source>Open the maker&apos;s home page</source>
        <translation>Die Homepage des Herstellers öffnen</translation>
    </message>
    <message>
        <source>&amp;Product page</source>
        <translation>&amp;Produktseite</translation>
    </message>
    <message>
        <source>Open the product page</source>
        <translation>Die Produktseite öffnen</translation>
    </message>
    <message>
        <source>Scan status</source>
        <translation>Prüfstatus</translation>
    </message>
    <message>
        <source>Problems</source>
        <translation>Probleme</translation>
    </message>
    <message>
        <source>Scan result</source>
        <translation>Prüfergebnis</translation>
    </message>
    <message>
        <source>Threats found</source>
        <translation>Gefundene Bedrohungen</translation>
    </message>
    <message>
        <source>Press Scan to look for the Flashback trojans and five launch-agent trojans. Nothing is changed until you press Remove.</source>
        <translation>Drücken Sie „Prüfen“, um nach den Flashback-Trojanern und fünf Launch-Agent-Trojanern zu suchen. Nichts wird verändert, bevor Sie „Entfernen“ drücken.</translation>
    </message>
    <message>
        <source>Remove the trojans: their services are stopped and their files deleted.</source>
        <translation>Trojaner entfernen: ihre Dienste werden beendet und ihre Dateien gelöscht.</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>Entfe&amp;rnen</translation>
    </message>
    <message>
        <source>Remove the trojans</source>
        <translation>Die Trojaner entfernen</translation>
    </message>
    <message>
        <source>&amp;Details</source>
        <translation>&amp;Details</translation>
    </message>
    <message>
        <source>Show the infected files</source>
        <translation>Die infizierten Dateien zeigen</translation>
    </message>
    <message>
        <source>&amp;Scan</source>
        <translation>Prü&amp;fen</translation>
    </message>
    <message>
        <source>Scan for trojans</source>
        <translation>Nach Trojanern suchen</translation>
    </message>
    <message>
        <source>Look &amp;at:</source>
        <translation>&amp;Ziel:</translation>
    </message>
    <message>
        <source>What to scan</source>
        <translation>Was geprüft wird</translation>
    </message>
    <message>
        <source>This computer, or a Mac disk or folder mounted here</source>
        <translation>Dieser Computer oder ein hier eingehängtes Mac-Volume oder ein Ordner</translation>
    </message>
    <message>
        <source>This computer</source>
        <translation>Dieser Computer</translation>
    </message>
    <message>
        <source>A Mac disk or folder…</source>
        <translation>Mac-Volume oder Ordner…</translation>
    </message>
    <message>
        <source>Moved to quarantine</source>
        <translation>In die Quarantäne verschoben</translation>
    </message>
    <message>
        <source>Quarantine</source>
        <translation>Quarantäne</translation>
    </message>
    <message>
        <source>Res&amp;tore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Puts back the files this removal moved to quarantine</source>
        <translation>Legt die Dateien zurück, die diese Entfernung in die Quarantäne verschoben hat</translation>
    </message>
    <message>
        <source>What to do next</source>
        <translation>Was als Nächstes zu tun ist</translation>
    </message>
    <message>
        <source>St&amp;op</source>
        <translation>&amp;Stopp</translation>
    </message>
    <message>
        <source>Stops the scan at its next file (Escape)</source>
        <translation>Hält die Prüfung bei der nächsten Datei an (Esc)</translation>
    </message>
    <message>
        <source>Asks the maker's web service for a newer version</source>
        <translation>Fragt den Webdienst des Herstellers nach einer neueren Version</translation>
    </message>
    <message>
        <source>Opens the maker's home page in your web browser</source>
        <translation>Öffnet die Homepage des Herstellers in Ihrem Webbrowser</translation>
    </message>
    <message>
        <source>Opens the product page in your web browser</source>
        <translation>Öffnet die Produktseite in Ihrem Webbrowser</translation>
    </message>
    <message>
        <source>The result of the scan</source>
        <translation>Das Ergebnis der Prüfung</translation>
    </message>
    <message>
        <source>Stops the trojans' services and deletes their files, keeping the originals in quarantine</source>
        <translation>Beendet die Dienste der Trojaner und löscht ihre Dateien; die Originale bleiben in der Quarantäne</translation>
    </message>
    <message>
        <source>Lists the files of the threats, one row a file</source>
        <translation>Listet die Dateien der Bedrohungen, eine Zeile je Datei</translation>
    </message>
    <message>
        <source>Looks for the trojans; nothing is changed</source>
        <translation>Sucht nach den Trojanern; nichts wird verändert</translation>
    </message>
    <message>
        <source>Lists that look like a trojan's and are left in place, each with why</source>
        <translation>Listen, die wie die eines Trojaners aussehen und bleiben, wo sie sind, jeweils mit Grund</translation>
    </message>
    <message>
        <source>Each file the work dealt with: its threat, what became of it and why</source>
        <translation>Jede Datei, mit der die Arbeit zu tun hatte: ihre Bedrohung, was damit geschah und warum</translation>
    </message>
</context>
<context>
    <name>KuTitleStrip</name>
    <message>
        <source>Minimise</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>KuWelcomeWindow</name>
    <message>
        <source>Welcome to DeziZavure</source>
        <translation>Willkommen bei DeziZavure</translation>
    </message>
    <message>
        <source>DeziZavure looks for the Flashback trojans and five launch-agent trojans in every folder where they hide, and removes them. To read and clean those folders it needs administrator rights: you will be asked for an administrator&apos;s password, then a small helper does that work with those rights, while this window keeps running as you.</source>
        <translation>DeziZavure sucht die Flashback-Trojaner und fünf Launch-Agent-Trojaner in allen Ordnern, in denen sie sich verstecken, und entfernt sie. Um diese Ordner zu lesen und zu bereinigen, braucht es Administratorrechte: Sie werden nach dem Passwort eines Administrators gefragt, dann erledigt ein kleines Hilfsprogramm diese Arbeit mit diesen Rechten, während dieses Fenster weiter unter Ihrem Konto läuft.</translation>
    </message>
    <message>
        <source>Why administrator rights were not granted</source>
        <translation>Warum keine Administratorrechte erteilt wurden</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Ends DeziZavure without asking for administrator rights</source>
        <translation>Beendet DeziZavure, ohne nach Administratorrechten zu fragen</translation>
    </message>
    <message>
        <source>&amp;Continue as administrator</source>
        <translation>Als Administrator &amp;fortfahren</translation>
    </message>
    <message>
        <source>Continue as administrator</source>
        <translation>Als Administrator fortfahren</translation>
    </message>
    <message>
        <source>Asks for an administrator&apos;s password, then starts the helper that scans and removes with administrator rights</source>
        <translation>Fragt nach dem Passwort eines Administrators und startet dann das Hilfsprogramm, das mit Administratorrechten prüft und entfernt</translation>
    </message>
    <message>
        <source>Administrator rights were not granted: %1</source>
        <translation>Administratorrechte wurden nicht erteilt: %1</translation>
    </message>
    <message>
        <source>&amp;Try again</source>
        <translation>Erneut &amp;versuchen</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Erneut versuchen</translation>
    </message>
</context>
<context>
    <name>KuProblemWords</name>
    <message>
        <source>unknown error</source>
        <translation>unbekannter Fehler</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Vorgang nicht zulässig</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Datei oder Ordner nicht vorhanden</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Schreibgeschütztes Dateisystem</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>Zu viele Ebenen symbolischer Links</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Kein Ordner</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Ist ein Ordner</translation>
    </message>
    <message>
        <source>Directory not empty</source>
        <translation>Ordner nicht leer</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>Gerät oder Ressource belegt</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>Kein Platz mehr auf dem Gerät</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Ein-/Ausgabefehler</translation>
    </message>
    <message>
        <source>Invalid cross-device link</source>
        <translation>Ungültiger geräteübergreifender Link</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>Speicher kann nicht belegt werden</translation>
    </message>
    <message>
        <source>a link</source>
        <translation>ein Link</translation>
    </message>
    <message>
        <source>%1 is a link that root did not make; it is not followed</source>
        <translation>%1 ist ein Link, den nicht root angelegt hat; ihm wird nicht gefolgt</translation>
    </message>
    <message>
        <source>a link leads outside</source>
        <translation>ein Link führt hinaus</translation>
    </message>
    <message>
        <source>%1 leads outside %2</source>
        <translation>%1 führt aus %2 hinaus</translation>
    </message>
    <message>
        <source>it lies outside %1</source>
        <translation>es liegt außerhalb von %1</translation>
    </message>
    <message>
        <source>it names %1 itself</source>
        <translation>es bezeichnet %1 selbst</translation>
    </message>
    <message>
        <source>the path holds a &quot;%1&quot; component</source>
        <translation>der Pfad enthält einen Bestandteil „%1“</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it changed while it was being replaced</source>
        <translation>es wurde geändert, während es ersetzt wurde</translation>
    </message>
    <message>
        <source>it changed while being read</source>
        <translation>es wurde geändert, während es gelesen wurde</translation>
    </message>
    <message>
        <source>it is a folder; a path read from a file never removes one</source>
        <translation>es ist ein Ordner; ein aus einer Datei gelesener Pfad entfernt nie einen Ordner</translation>
    </message>
    <message>
        <source>it is a mount point; other file systems are not entered</source>
        <translation>es ist ein Einhängepunkt; andere Dateisysteme werden nicht betreten</translation>
    </message>
    <message>
        <source>it belongs to user %1, not to the owner of the file that names it</source>
        <translation>es gehört Benutzer %1, nicht dem Besitzer der Datei, die es nennt</translation>
    </message>
    <message>
        <source>%1 is immutable</source>
        <translation>%1 ist unveränderlich</translation>
    </message>
    <message>
        <source>%1 is append-only</source>
        <translation>%1 ist nur erweiterbar</translation>
    </message>
    <message>
        <source>too large; not read</source>
        <translation>zu groß; nicht gelesen</translation>
    </message>
    <message>
        <source>larger than %1 MiB; not read</source>
        <translation>größer als %1 MiB; nicht gelesen</translation>
    </message>
    <message>
        <source>nested deeper than %1 levels; not read</source>
        <translation>tiefer als %1 Ebenen verschachtelt; nicht gelesen</translation>
    </message>
    <message>
        <source>holds too many values to read safely; not read</source>
        <translation>enthält zu viele Werte, um sicher gelesen zu werden; nicht gelesen</translation>
    </message>
    <message>
        <source>too large when expanded; not read</source>
        <translation>ausgepackt zu groß; nicht gelesen</translation>
    </message>
    <message>
        <source>not enough memory to read it; not read</source>
        <translation>nicht genug Speicher zum Lesen; nicht gelesen</translation>
    </message>
    <message>
        <source>it can no longer be read as a property list</source>
        <translation>es lässt sich nicht mehr als Eigenschaftsliste lesen</translation>
    </message>
    <message>
        <source>the repaired list would be too large to read back; the original is kept</source>
        <translation>die reparierte Liste wäre zu groß, um wieder gelesen zu werden; das Original bleibt</translation>
    </message>
    <message>
        <source>it holds text that is not UTF-8; rewriting it would change its meaning</source>
        <translation>es enthält Text, der kein UTF-8 ist; neu geschrieben änderte sich seine Bedeutung</translation>
    </message>
    <message>
        <source>%1 could not be started: %2</source>
        <translation>%1 konnte nicht gestartet werden: %2</translation>
    </message>
    <message>
        <source>%1 could not be waited for: %2</source>
        <translation>auf %1 konnte nicht gewartet werden: %2</translation>
    </message>
    <message>
        <source>%1 exited with status %2</source>
        <translation>%1 endete mit Status %2</translation>
    </message>
    <message>
        <source>%1 was ended by signal %2</source>
        <translation>%1 wurde durch Signal %2 beendet</translation>
    </message>
    <message>
        <source>%1 ended in an unknown way</source>
        <translation>%1 endete auf unbekannte Weise</translation>
    </message>
    <message>
        <source>this volume has no service manager</source>
        <translation>dieses Volume hat keine Dienstverwaltung</translation>
    </message>
    <message>
        <source>a file of the operating system is never deleted</source>
        <translation>eine Datei des Betriebssystems wird nie gelöscht</translation>
    </message>
    <message>
        <source>kept so the next scan finds it again: the program it starts could not be removed</source>
        <translation>behalten, damit der nächste Scan es wieder findet: das Programm, das es startet, konnte nicht entfernt werden</translation>
    </message>
    <message>
        <source>kept: %1 still injects it and could not be repaired</source>
        <translation>behalten: %1 schleust es weiter ein und konnte nicht repariert werden</translation>
    </message>
    <message>
        <source>its original could not be kept, so it was not changed: %1</source>
        <translation>sein Original konnte nicht aufbewahrt werden, daher wurde es nicht geändert: %1</translation>
    </message>
    <message>
        <source>it leads outside the target; not swept</source>
        <translation>es führt aus dem Ziel hinaus; nicht bereinigt</translation>
    </message>
    <message>
        <source>%1 of %2 cache entries could not be removed: %3</source>
        <translation>%1 von %2 Cache-Einträgen konnten nicht entfernt werden: %3</translation>
    </message>
    <message>
        <source>the volume is mounted read-only</source>
        <translation>das Volume ist schreibgeschützt eingehängt</translation>
    </message>
    <message>
        <source>%1 is on a volume mounted read-only; nothing was changed</source>
        <translation>%1 liegt auf einem schreibgeschützt eingehängten Volume; nichts wurde geändert</translation>
    </message>
    <message>
        <source>%1; nothing was changed</source>
        <translation>%1; nichts wurde geändert</translation>
    </message>
    <message>
        <source>cleaning the running system needs root rights (run it with sudo)</source>
        <translation>das laufende System zu bereinigen braucht root-Rechte (mit sudo starten)</translation>
    </message>
    <message>
        <source>no rights to change %1 (%2); nothing was changed</source>
        <translation>keine Rechte, %1 zu ändern (%2); nichts wurde geändert</translation>
    </message>
    <message>
        <source>exists</source>
        <translation>ist schon da</translation>
    </message>
    <message>
        <source>it changed after the repair; it is not overwritten</source>
        <translation>es wurde nach der Reparatur geändert; es wird nicht überschrieben</translation>
    </message>
    <message>
        <source>it is gone; a repaired list is only put back over the repair</source>
        <translation>es ist weg; eine reparierte Liste wird nur über die Reparatur zurückgelegt</translation>
    </message>
    <message>
        <source>its folder was not restored</source>
        <translation>sein Ordner wurde nicht wiederhergestellt</translation>
    </message>
    <message>
        <source>its folder is gone</source>
        <translation>sein Ordner ist weg</translation>
    </message>
    <message>
        <source>its kept copy cannot be read: %1</source>
        <translation>seine aufbewahrte Kopie kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>its kept copy is damaged</source>
        <translation>seine aufbewahrte Kopie ist beschädigt</translation>
    </message>
    <message>
        <source>its link target was not kept</source>
        <translation>sein Linkziel wurde nicht aufbewahrt</translation>
    </message>
    <message>
        <source>the quarantine store %1 is refused: it is not an absolute path</source>
        <translation>der Quarantänespeicher %1 wird abgelehnt: er ist kein absoluter Pfad</translation>
    </message>
    <message>
        <source>the quarantine store is refused: %1 is a link</source>
        <translation>der Quarantänespeicher wird abgelehnt: %1 ist ein Verweis</translation>
    </message>
    <message>
        <source>the quarantine store is refused: %1 belongs to user %2, not to root</source>
        <translation>der Quarantänespeicher wird abgelehnt: %1 gehört dem Benutzer %2, nicht root</translation>
    </message>
    <message>
        <source>the quarantine store is refused: others may write to %1</source>
        <translation>der Quarantänespeicher wird abgelehnt: andere dürfen in %1 schreiben</translation>
    </message>
    <message>
        <source>cannot open the quarantine store %1: %2</source>
        <translation>der Quarantänespeicher %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>the quarantine store %1 holds no entry</source>
        <translation>der Quarantänespeicher %1 enthält keinen Eintrag</translation>
    </message>
    <message>
        <source>no entry %1 in %2</source>
        <translation>kein Eintrag %1 in %2</translation>
    </message>
    <message>
        <source>cannot read entry %1: %2</source>
        <translation>Eintrag %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>the manifest of %1 is refused: %2</source>
        <translation>das Verzeichnis von %1 wird abgelehnt: %2</translation>
    </message>
    <message>
        <source>record %1 is malformed (&quot;%2&quot;)</source>
        <translation>Datensatz %1 ist fehlerhaft („%2“)</translation>
    </message>
    <message>
        <source>it is of an unknown version</source>
        <translation>es hat eine unbekannte Version</translation>
    </message>
    <message>
        <source>it names another entry</source>
        <translation>es nennt einen anderen Eintrag</translation>
    </message>
    <message>
        <source>its folder was not made by root</source>
        <translation>sein Ordner wurde nicht von root angelegt</translation>
    </message>
    <message>
        <source>its manifest was not made by root</source>
        <translation>sein Verzeichnis wurde nicht von root angelegt</translation>
    </message>
    <message>
        <source>it changed while it was being kept</source>
        <translation>es hat sich beim Aufbewahren geändert</translation>
    </message>
    <message>
        <source>it is nested deeper than %1 levels</source>
        <translation>es ist tiefer als %1 Ebenen verschachtelt</translation>
    </message>
    <message>
        <source>it lies outside the target&apos;s root and home folders</source>
        <translation>es liegt außerhalb des Wurzel- und der Benutzerordner des Ziels</translation>
    </message>
    <message>
        <source>cannot copy it: %1</source>
        <translation>es kann nicht kopiert werden: %1</translation>
    </message>
    <message>
        <source>cannot write the manifest: %1</source>
        <translation>das Verzeichnis kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>the entry&apos;s manifest would grow past %1 MiB</source>
        <translation>das Verzeichnis des Eintrags würde größer als %1 MiB</translation>
    </message>
    <message>
        <source>the quarantine store needs %1 MiB but has %2 MiB free</source>
        <translation>der Quarantänespeicher braucht %1 MiB, hat aber nur %2 MiB frei</translation>
    </message>
    <message>
        <source>removed only in part: %1 entries inside were deleted and are kept in quarantine, the rest stayed: %2</source>
        <translation>nur teilweise entfernt: %1 Einträge darin wurden gelöscht und sind in Quarantäne aufbewahrt, der Rest blieb: %2</translation>
    </message>
    <message>
        <source>%1 is another file system; it would not be removed</source>
        <translation>%1 ist ein anderes Dateisystem; es würde nicht entfernt</translation>
    </message>
    <message>
        <source>its entry does not say which folder the clean worked in</source>
        <translation>sein Eintrag sagt nicht, in welchem Ordner die Bereinigung gearbeitet hat</translation>
    </message>
    <message>
        <source>%1 is no longer the folder the clean worked in</source>
        <translation>%1 ist nicht mehr der Ordner, in dem die Bereinigung gearbeitet hat</translation>
    </message>
    <message>
        <source>it lies outside the target of its entry</source>
        <translation>es liegt außerhalb des Ziels seines Eintrags</translation>
    </message>
    <message>
        <source>its set-user-ID and set-group-ID bits are not restored</source>
        <translation>seine Set-User-ID- und Set-Group-ID-Bits werden nicht wiederhergestellt</translation>
    </message>
    <message>
        <source>a socket is not recreated</source>
        <translation>ein Socket wird nicht neu angelegt</translation>
    </message>
    <message>
        <source>a device is not recreated</source>
        <translation>eine Gerätedatei wird nicht neu angelegt</translation>
    </message>
    <message>
        <source>its extended attribute %1 was not restored: %2</source>
        <translation>sein erweitertes Attribut %1 wurde nicht wiederhergestellt: %2</translation>
    </message>
    <message>
        <source>entry %1 holds no such path</source>
        <translation>Eintrag %1 enthält diesen Pfad nicht</translation>
    </message>
    <message>
        <source>no entry of %1 holds it</source>
        <translation>kein Eintrag von %1 enthält ihn</translation>
    </message>
    <message>
        <source>the originals were put back, but the entry could not be marked: %1</source>
        <translation>die Originale wurden zurückgelegt, aber der Eintrag konnte nicht markiert werden: %1</translation>
    </message>
    <message>
        <source>cannot purge %1: %2</source>
        <translation>%1 kann nicht gelöscht werden: %2</translation>
    </message>
    <message>
        <source>administrator rights are needed: clean again as root</source>
        <translation>Administratorrechte sind nötig: erneut als root bereinigen</translation>
    </message>
    <message>
        <source>unmount %1, then clean again</source>
        <translation>%1 aushängen, dann erneut bereinigen</translation>
    </message>
    <message>
        <source>unmount it, then clean again</source>
        <translation>es aushängen, dann erneut bereinigen</translation>
    </message>
    <message>
        <source>remove the immutable flag: chattr -i %1</source>
        <translation>das Unveränderlich-Attribut entfernen: chattr -i %1</translation>
    </message>
    <message>
        <source>remove the append-only flag: chattr -a %1</source>
        <translation>das Nur-Anhängen-Attribut entfernen: chattr -a %1</translation>
    </message>
    <message>
        <source>once its program is removed, clean again</source>
        <translation>erneut bereinigen, sobald sein Programm entfernt ist</translation>
    </message>
    <message>
        <source>once %1 is repaired, clean again</source>
        <translation>erneut bereinigen, sobald %1 repariert ist</translation>
    </message>
    <message>
        <source>mount %1 read-write, then clean again</source>
        <translation>%1 mit Schreibzugriff einhängen, dann erneut bereinigen</translation>
    </message>
    <message>
        <source>mount the volume that holds %1 read-write, then clean again</source>
        <translation>das Volume mit %1 mit Schreibzugriff einhängen, dann erneut bereinigen</translation>
    </message>
</context>
<context>
    <name>KuWebWords</name>
    <message>
        <source>the service&apos;s address cannot be used</source>
        <translation>die Adresse des Dienstes ist nicht verwendbar</translation>
    </message>
    <message>
        <source>the proxy&apos;s address could not be found: check the network settings</source>
        <translation>die Adresse des Proxys wurde nicht gefunden: prüfen Sie die Netzwerkeinstellungen</translation>
    </message>
    <message>
        <source>the service&apos;s address could not be found: check the internet connection</source>
        <translation>die Adresse des Dienstes wurde nicht gefunden: prüfen Sie die Internetverbindung</translation>
    </message>
    <message>
        <source>the service could not be reached: check the internet connection</source>
        <translation>der Dienst war nicht erreichbar: prüfen Sie die Internetverbindung</translation>
    </message>
    <message>
        <source>the service did not answer in time: try again later</source>
        <translation>der Dienst hat nicht rechtzeitig geantwortet: versuchen Sie es später noch einmal</translation>
    </message>
    <message>
        <source>no secure connection to the service could be made</source>
        <translation>es kam keine sichere Verbindung zum Dienst zustande</translation>
    </message>
    <message>
        <source>the service passed the request on too many times</source>
        <translation>der Dienst hat die Anfrage zu oft weitergeleitet</translation>
    </message>
    <message>
        <source>the service closed the connection without an answer: try again later</source>
        <translation>der Dienst hat die Verbindung ohne Antwort beendet: versuchen Sie es später noch einmal</translation>
    </message>
    <message>
        <source>the connection broke off before the answer was complete: try again</source>
        <translation>die Verbindung brach ab, bevor die Antwort vollständig war: versuchen Sie es noch einmal</translation>
    </message>
    <message>
        <source>the service&apos;s answer could not be understood</source>
        <translation>die Antwort des Dienstes war unverständlich</translation>
    </message>
    <message>
        <source>the service&apos;s answer was far longer than any it gives</source>
        <translation>die Antwort des Dienstes war weit länger als jede, die er gibt</translation>
    </message>
    <message>
        <source>the request was stopped</source>
        <translation>die Anfrage wurde abgebrochen</translation>
    </message>
    <message>
        <source>the request could not be made: the computer is short of memory</source>
        <translation>die Anfrage ließ sich nicht stellen: dem Computer fehlt Arbeitsspeicher</translation>
    </message>
    <message>
        <source>the web part of DeziZavure could not be loaded</source>
        <translation>der Webteil von DeziZavure ließ sich nicht laden</translation>
    </message>
    <message>
        <source>the connection to the service failed (error %1)</source>
        <translation>die Verbindung zum Dienst ist fehlgeschlagen (Fehler %1)</translation>
    </message>
    <message>
        <source>no answer came</source>
        <translation>es kam keine Antwort</translation>
    </message>
    <message>
        <source>the service&apos;s address is not encrypted (https), so nothing was sent</source>
        <translation>die Adresse des Dienstes ist nicht verschlüsselt (https), daher wurde nichts gesendet</translation>
    </message>
    <message>
        <source>the service refused the request (error %1)</source>
        <translation>der Dienst hat die Anfrage abgelehnt (Fehler %1)</translation>
    </message>
    <message>
        <source>the service answered with an error (HTTP %1): %2</source>
        <translation>der Dienst antwortete mit einem Fehler (HTTP %1): %2</translation>
    </message>
    <message>
        <source>the service answered with an error (HTTP %1)</source>
        <translation>der Dienst antwortete mit einem Fehler (HTTP %1)</translation>
    </message>
    <message>
        <source>the service did not take it: %1</source>
        <translation>der Dienst hat sie nicht angenommen: %1</translation>
    </message>
    <message>
        <source>the service did not take it</source>
        <translation>der Dienst hat sie nicht angenommen</translation>
    </message>
    <message>
        <source>the service&apos;s answer could not be read, so it is not known to have arrived</source>
        <translation>die Antwort des Dienstes war nicht lesbar, daher ist nicht bekannt, ob sie angekommen ist</translation>
    </message>
</context>
<context>
    <name>KuElevationWords</name>
    <message>
        <source>the password dialog was closed. Choose Try again to open it once more.</source>
        <translation>der Passwortdialog wurde geschlossen. Wählen Sie „Erneut versuchen“, um ihn noch einmal zu öffnen.</translation>
    </message>
    <message>
        <source>the system refused the request. Your account may not act as an administrator here: log in as one, or ask an administrator of this computer.</source>
        <translation>das System hat die Anfrage abgelehnt. Ihr Konto darf hier nicht als Administrator handeln: melden Sie sich als ein solcher an oder fragen Sie einen Administrator dieses Computers.</translation>
    </message>
    <message>
        <source>the system refused the request, or could not show its password dialog. Check that you are logged in to a desktop session, then try again; otherwise ask an administrator of this computer.</source>
        <translation>das System hat die Anfrage abgelehnt oder konnte seinen Passwortdialog nicht zeigen. Prüfen Sie, ob Sie an einer Desktop-Sitzung angemeldet sind, und versuchen Sie es dann noch einmal; sonst fragen Sie einen Administrator dieses Computers.</translation>
    </message>
    <message>
        <source>Try again; if it keeps failing, ask an administrator to look at the system log.</source>
        <translation>Versuchen Sie es noch einmal; scheitert es weiter, bitten Sie einen Administrator, ins Systemprotokoll zu sehen.</translation>
    </message>
    <message>
        <source>the system&apos;s authorization tools (pkcheck, pkexec) cannot be run: %1. Ask an administrator to install polkit (the packages pkexec and polkitd).</source>
        <translation>die Berechtigungswerkzeuge des Systems (pkcheck, pkexec) lassen sich nicht ausführen: %1. Bitten Sie einen Administrator, polkit zu installieren (die Pakete pkexec und polkitd).</translation>
    </message>
    <message>
        <source>no password dialog could be shown: no authentication agent is running. Log in to a desktop session, which starts one, then try again.</source>
        <translation>es konnte kein Passwortdialog gezeigt werden: kein Authentifizierungsagent läuft. Melden Sie sich an einer Desktop-Sitzung an, die einen startet, und versuchen Sie es dann noch einmal.</translation>
    </message>
    <message>
        <source>the system could not check the request (status %1).</source>
        <translation>das System konnte die Anfrage nicht prüfen (Status %1).</translation>
    </message>
    <message>
        <source>DeziZavure could not be started with administrator rights (status %1).</source>
        <translation>DeziZavure konnte nicht mit Administratorrechten gestartet werden (Status %1).</translation>
    </message>
</context>
</TS>
