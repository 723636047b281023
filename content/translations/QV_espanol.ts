<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="es_ES">
<context>
    <name>AdmWindow</name>
    <message numerus="yes">
        <source>¿Está seguro de eliminar la letra %1?
Todas las palabras y los medios asociados con esta letra serán eliminados (%n palabras).</source>
        <translation>
            <numerusform>¿Está seguro de eliminar la letra %1?
Todas las palabras y los medios asociados con esta letra serán eliminados (%n palabra).</numerusform>
            <numerusform>¿Está seguro de eliminar la letra %1?
Todas las palabras y los medios asociados con esta letra serán eliminados (%n palabras).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Letra eliminada: %1 (%n palabras)</source>
        <translation>
            <numerusform>Letra eliminada: %1 (%n palabra)</numerusform>
            <numerusform>Letra eliminada: %1 (%n palabras)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>InputDialog</name>
    <message numerus="yes">
        <source>%1 tiene un registro de progreso con %n actividades.
¿Eliminar también el registro? Si responde No, se conserva y puede verse en Progreso.</source>
        <translation>
            <numerusform>%1 tiene un registro de progreso con %n actividad.
¿Eliminar también el registro? Si responde No, se conserva y puede verse en Progreso.</numerusform>
            <numerusform>%1 tiene un registro de progreso con %n actividades.
¿Eliminar también el registro? Si responde No, se conserva y puede verse en Progreso.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message numerus="yes">
        <source>%n palabras practicadas</source>
        <translation>
            <numerusform>%n palabra practicada</numerusform>
            <numerusform>%n palabras practicadas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n preguntas</source>
        <translation>
            <numerusform>%n pregunta</numerusform>
            <numerusform>%n preguntas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n dejadas sin respuesta</source>
        <translation>
            <numerusform>%n dejada sin respuesta</numerusform>
            <numerusform>%n dejadas sin respuesta</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TeacherPrompt</name>
    <message numerus="yes">
        <source>Nombre o contraseña incorrectos. Espere %n segundos antes de volver a intentarlo.</source>
        <translation>
            <numerusform>Nombre o contraseña incorrectos. Espere %n segundo antes de volver a intentarlo.</numerusform>
            <numerusform>Nombre o contraseña incorrectos. Espere %n segundos antes de volver a intentarlo.</numerusform>
        </translation>
    </message>
</context>
</TS>
