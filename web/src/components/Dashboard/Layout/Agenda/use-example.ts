import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { Report } from '../../../../js/types';

type Sample = { intro: string; points: [string, string][]; outro: string };

// How the daily report works, shown on days that have none; only these languages have one.
const SAMPLES: Record<string, [string, Sample]> = {
  en: ['1', {
    intro: "The Daily Report in Tessarune is part of the AI Standups feature, which is designed to keep everyone in the loop with the latest project developments. Here's how it functions:",
    points: [
      ['Activity Tracking', 'Throughout the day, the platform monitors various activities performed by users within a project. This includes the creation of new tasks, updates made to existing tasks, and completion of tasks.'],
      ['Automated Summarization', 'Based on these activities, the AI Standups feature automatically compiles a summary report. This report aims to encapsulate all the critical updates that took place during the day.'],
      ['Distribution', "Once the report is generated, it is shared with the team members. This ensures that everyone starts their day or ends it with a clear understanding of the project's progress and any pending action items."],
      ['Consistency', 'This process repeats daily, providing a consistent flow of information and keeping the entire team aligned with the current status of the project.'],
      ['Efficiency', 'By automating the daily report with AI Standups, you save time and eliminate the need for manual check-ins or status meetings, thus optimizing your workflow and project management.'],
    ],
    outro: 'In essence, the Daily Report is a crucial tool within the Tessarune platform for maintaining transparency and ensuring that all team members are aware of the project activities without spending excessive time on meetings or manual updates.',
  }],
  es: ['2', {
    intro: 'El Informe Diario de Tessarune forma parte de la función AI Standups, pensada para que todos estén al tanto de las últimas novedades del proyecto. Así funciona:',
    points: [
      ['Seguimiento de la actividad', 'A lo largo del día, la plataforma registra las distintas actividades que los usuarios realizan en un proyecto: la creación de tareas nuevas, los cambios en las tareas existentes y la finalización de tareas.'],
      ['Resumen automático', 'A partir de estas actividades, AI Standups redacta automáticamente un informe resumido que recoge todas las novedades importantes del día.'],
      ['Distribución', 'Una vez generado, el informe se comparte con los miembros del equipo. Así todos empiezan o terminan el día con una idea clara del avance del proyecto y de las acciones pendientes.'],
      ['Constancia', 'Este proceso se repite cada día, ofreciendo un flujo constante de información y manteniendo a todo el equipo alineado con el estado actual del proyecto.'],
      ['Eficiencia', 'Al automatizar el informe diario con AI Standups, ahorras tiempo y evitas las comprobaciones manuales o las reuniones de seguimiento, lo que optimiza tu flujo de trabajo y la gestión del proyecto.'],
    ],
    outro: 'En definitiva, el Informe Diario es una herramienta clave de Tessarune para mantener la transparencia y asegurar que todo el equipo conozca la actividad del proyecto sin dedicar demasiado tiempo a reuniones o actualizaciones manuales.',
  }],
  it: ['3', {
    intro: 'Il Report Giornaliero di Tessarune fa parte della funzione AI Standups, pensata per tenere tutti aggiornati sugli ultimi sviluppi del progetto. Ecco come funziona:',
    points: [
      ['Monitoraggio delle attività', 'Nel corso della giornata, la piattaforma registra le attività svolte dagli utenti in un progetto: la creazione di nuove attività, le modifiche a quelle esistenti e il loro completamento.'],
      ['Riepilogo automatico', 'Sulla base di queste attività, AI Standups compila automaticamente un report di sintesi che raccoglie tutti gli aggiornamenti importanti della giornata.'],
      ['Distribuzione', 'Una volta generato, il report viene condiviso con i membri del team. Così tutti iniziano o chiudono la giornata con un quadro chiaro dei progressi del progetto e delle azioni in sospeso.'],
      ['Costanza', "Il processo si ripete ogni giorno, offrendo un flusso costante di informazioni e mantenendo l'intero team allineato sullo stato attuale del progetto."],
      ['Efficienza', 'Automatizzando il report giornaliero con AI Standups risparmi tempo ed eviti controlli manuali o riunioni di aggiornamento, ottimizzando il flusso di lavoro e la gestione del progetto.'],
    ],
    outro: 'In sintesi, il Report Giornaliero è uno strumento fondamentale di Tessarune per garantire trasparenza e far sì che tutti i membri del team conoscano le attività del progetto senza dedicare troppo tempo a riunioni o aggiornamenti manuali.',
  }],
  fr: ['4', {
    intro: "Le Rapport quotidien de Tessarune fait partie de la fonctionnalité AI Standups, conçue pour tenir chacun informé des dernières évolutions du projet. Voici comment il fonctionne :",
    points: [
      ["Suivi de l'activité", "Tout au long de la journée, la plateforme suit les différentes actions des utilisateurs dans un projet : la création de nouvelles tâches, les modifications des tâches existantes et l'achèvement des tâches."],
      ['Synthèse automatique', 'À partir de ces activités, AI Standups rédige automatiquement un rapport de synthèse qui réunit toutes les mises à jour importantes de la journée.'],
      ['Diffusion', "Une fois généré, le rapport est partagé avec les membres de l'équipe. Chacun commence ou termine ainsi sa journée avec une vision claire de l'avancement du projet et des actions en attente."],
      ['Régularité', "Ce processus se répète chaque jour, assurant un flux d'informations régulier et gardant toute l'équipe alignée sur l'état actuel du projet."],
      ['Efficacité', 'En automatisant le rapport quotidien avec AI Standups, vous gagnez du temps et vous passez des points manuels ou des réunions de suivi, ce qui optimise votre organisation et la gestion du projet.'],
    ],
    outro: "En somme, le Rapport quotidien est un outil essentiel de Tessarune pour garantir la transparence et faire en sorte que tous les membres de l'équipe connaissent l'activité du projet sans passer trop de temps en réunions ou en mises à jour manuelles.",
  }],
  pt: ['5', {
    intro: 'O Relatório Diário do Tessarune faz parte do recurso AI Standups, criado para manter todos a par das novidades mais recentes do projeto. Veja como funciona:',
    points: [
      ['Acompanhamento da atividade', 'Ao longo do dia, a plataforma acompanha as atividades dos usuários em um projeto: a criação de novas tarefas, as alterações em tarefas existentes e a conclusão de tarefas.'],
      ['Resumo automático', 'Com base nessas atividades, o AI Standups elabora automaticamente um relatório resumido que reúne todas as atualizações importantes do dia.'],
      ['Distribuição', 'Depois de gerado, o relatório é compartilhado com os membros da equipe. Assim, todos começam ou terminam o dia com uma visão clara do andamento do projeto e das ações pendentes.'],
      ['Constância', 'Esse processo se repete todos os dias, garantindo um fluxo constante de informações e mantendo toda a equipe alinhada com a situação atual do projeto.'],
      ['Eficiência', 'Ao automatizar o relatório diário com o AI Standups, você economiza tempo e dispensa verificações manuais ou reuniões de status, otimizando seu fluxo de trabalho e a gestão do projeto.'],
    ],
    outro: 'Em resumo, o Relatório Diário é uma ferramenta essencial do Tessarune para manter a transparência e garantir que todos os membros da equipe conheçam as atividades do projeto sem gastar tempo demais em reuniões ou atualizações manuais.',
  }],
  de: ['6', {
    intro: 'Der Tagesbericht in Tessarune gehört zur Funktion AI Standups, die alle über die neuesten Entwicklungen im Projekt auf dem Laufenden hält. So funktioniert er:',
    points: [
      ['Aktivitätsverfolgung', 'Im Laufe des Tages erfasst die Plattform die Aktivitäten der Nutzer in einem Projekt: das Anlegen neuer Aufgaben, Änderungen an bestehenden Aufgaben und das Abschließen von Aufgaben.'],
      ['Automatische Zusammenfassung', 'Aus diesen Aktivitäten erstellt AI Standups automatisch einen zusammenfassenden Bericht, der alle wichtigen Neuigkeiten des Tages enthält.'],
      ['Verteilung', 'Sobald der Bericht erstellt ist, wird er mit den Teammitgliedern geteilt. So beginnt oder beendet jeder seinen Tag mit einem klaren Bild vom Fortschritt des Projekts und den offenen Aufgaben.'],
      ['Beständigkeit', 'Dieser Ablauf wiederholt sich täglich, sorgt für einen stetigen Informationsfluss und hält das ganze Team auf dem aktuellen Stand des Projekts.'],
      ['Effizienz', 'Wenn Sie den Tagesbericht mit AI Standups automatisieren, sparen Sie Zeit und brauchen keine manuellen Abstimmungen oder Statusmeetings mehr – das optimiert Ihren Arbeitsablauf und Ihr Projektmanagement.'],
    ],
    outro: 'Kurz gesagt ist der Tagesbericht ein zentrales Werkzeug von Tessarune, um Transparenz zu schaffen und dafür zu sorgen, dass alle Teammitglieder über die Projektaktivitäten Bescheid wissen, ohne viel Zeit mit Meetings oder manuellen Updates zu verbringen.',
  }],
};

const markdown = ({ intro, points, outro }: Sample) =>
  [intro, points.map(([title, text], i) => `${i + 1}. **${title}**: ${text}`).join('\n\n'), outro].join('\n\n');

/** The sample report of a language, or none when the language has none. */
export function exampleReports(language: string): Report[] | undefined {
  const sample = SAMPLES[language.split('-')[0]];
  return sample ? [{ id: sample[0], content: markdown(sample[1]), space: null }] : undefined;
}

/** The sample report of the current language, or none. */
export function useExample(): Report[] | undefined {
  const { i18n } = useTranslation();
  return useMemo(() => exampleReports(i18n.language), [i18n.language]);
}
